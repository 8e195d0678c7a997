// Listening to sound in tests: how loud a stretch of samples is, its envelope, and the rate at
// which the envelope beats, found from the envelope's autocorrelation. Used on the synthesis alone
// and on what the real program plays, as OpenAL Soft's WAV writer records it.
#ifndef HOVERDRIFT_TESTS_SUPPORT_SOUNDANALYSIS_H
#define HOVERDRIFT_TESTS_SUPPORT_SOUNDANALYSIS_H

#include <vector>

namespace sound {

// Root mean square of the samples; 0 for none.
double rms(const std::vector<float>& samples);
// The largest magnitude of the samples; 0 for none.
double peak(const std::vector<float>& samples);

// The envelope: the RMS of windows of `windowSeconds`, one every `hopSeconds`. Long enough a
// window smooths out the tones inside the beat and keeps the beat's own shape.
std::vector<double> envelope(const std::vector<float>& samples, int sampleRate,
                             double windowSeconds = 0.025, double hopSeconds = 0.005);

// The rate in hertz, between minHz and maxHz, at which the envelope repeats: the shortest lag
// whose autocorrelation peak stands within 10% of the highest (a beat repeats at every multiple
// of its period too), refined between its neighbours. 0 when the envelope does not vary.
double beatHz(const std::vector<double>& envelope, double envelopeRate, double minHz, double maxHz);

// The frequency between loHz and hiHz, in steps of stepHz, where the samples' spectrum is
// strongest (Goertzel's single-frequency DFT at each step).
double strongestHz(const std::vector<float>& samples, int sampleRate, double loHz, double hiHz,
                   double stepHz);

}  // namespace sound

#endif  // HOVERDRIFT_TESTS_SUPPORT_SOUNDANALYSIS_H
