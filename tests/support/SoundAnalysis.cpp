/*
 * Measures loudness, beat and pitch by direct sums over the samples, with no FFT and no state
 * between calls. envelope() reduces samples to a slower series of RMS values; beatHz() takes such
 * a series with its own rate, one value per hop, not the audio's rate. strongestHz() works on the
 * samples themselves.
 */
#include "support/SoundAnalysis.h"

#include <algorithm>
#include <cmath>

namespace sound {

double rms(const std::vector<float>& samples) {
  if (samples.empty()) {
    return 0;
  }
  double sum = 0;
  for (float s : samples) {
    sum += static_cast<double>(s) * s;
  }
  return std::sqrt(sum / samples.size());
}

double peak(const std::vector<float>& samples) {
  double p = 0;
  for (float s : samples) {
    p = std::max(p, static_cast<double>(std::fabs(s)));
  }
  return p;
}

std::vector<double> envelope(const std::vector<float>& samples, int sampleRate,
                             double windowSeconds, double hopSeconds) {
  // Both lengths are cut to whole samples: at 44100 Hz, 0.005 s is 220.5 and becomes 220, so the
  // values come at about 200.45 a second, not 200.
  const std::size_t window = static_cast<std::size_t>(windowSeconds * sampleRate);
  const std::size_t hop = static_cast<std::size_t>(hopSeconds * sampleRate);
  std::vector<double> out;
  // A hop of 0 would never advance, so it gives an empty envelope; a last, partial window is
  // dropped.
  for (std::size_t start = 0; window > 0 && hop > 0 && start + window <= samples.size();
       start += hop) {
    double sum = 0;
    for (std::size_t i = start; i < start + window; i++) {
      sum += static_cast<double>(samples[i]) * samples[i];
    }
    out.push_back(std::sqrt(sum / window));
  }
  return out;
}

double beatHz(const std::vector<double>& envelope, double envelopeRate, double minHz,
              double maxHz) {
  const std::size_t n = envelope.size();
  double mean = 0;
  for (double e : envelope) {
    mean += e;
  }
  mean = n > 0 ? mean / n : 0;
  // Lags are periods in envelope values: at 200 a second, 10 to 25 Hz means lags 8 to 20.
  const std::size_t shortest = static_cast<std::size_t>(std::floor(envelopeRate / maxHz));
  const std::size_t longest = static_cast<std::size_t>(std::ceil(envelopeRate / minHz));
  // Each lag tried needs a neighbour on both sides, and shortest - 1 must not wrap below 0.
  if (shortest < 1 || longest + 2 >= n) {
    return 0;
  }
  // Normalised by the overlap, so that long lags are not favoured or penalised.
  std::vector<double> r(longest + 2, 0.0);
  for (std::size_t lag = shortest - 1; lag <= longest + 1; lag++) {
    double sum = 0;
    for (std::size_t i = 0; i + lag < n; i++) {
      sum += (envelope[i] - mean) * (envelope[i + lag] - mean);
    }
    r[lag] = sum / (n - lag);
  }
  double highest = 0;
  for (std::size_t lag = shortest; lag <= longest; lag++) {
    highest = std::max(highest, r[lag]);
  }
  if (highest <= 0) {
    return 0;
  }
  for (std::size_t lag = shortest; lag <= longest; lag++) {
    const bool localPeak = r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1];
    if (localPeak && r[lag] >= 0.9 * highest) {
      // The parabola through the peak and its neighbours puts it between samples.
      const double a = r[lag - 1], b = r[lag], c = r[lag + 1];
      const double denominator = a - 2 * b + c;
      // With a = 0.8, b = 1 and c = 0.9 the offset is 0.5 * -0.1 / -0.3, about 0.17 of a lag
      // towards the higher neighbour.
      const double offset = denominator != 0 ? 0.5 * (a - c) / denominator : 0;
      return envelopeRate / (lag + offset);
    }
  }
  return 0;
}

double strongestHz(const std::vector<float>& samples, int sampleRate, double loHz, double hiHz,
                   double stepHz) {
  const double twoPi = 6.283185307179586;
  double best = 0, bestPower = -1;
  for (double f = loHz; f <= hiHz; f += stepHz) {
    const double coefficient = 2 * std::cos(twoPi * f / sampleRate);
    double s1 = 0, s2 = 0;
    for (float x : samples) {
      const double s0 = x + coefficient * s1 - s2;
      s2 = s1;
      s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
    // Starting from -1, even silence gives an answer, loHz; a tie keeps the lower frequency.
    if (power > bestPower) {
      bestPower = power;
      best = f;
    }
  }
  return best;
}

}  // namespace sound
