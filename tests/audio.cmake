# Test programs for the rotor sound.
# Listening to sound: loudness, envelope and beat rate, and OpenAL Soft's WAV recordings.
add_library(hoverdrift_testsound STATIC support/SoundAnalysis.cpp support/WaveRead.cpp)
target_include_directories(hoverdrift_testsound PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
# The synthesis alone, without a sound device.
hoverdrift_test(test_rotor_synth SOURCES test_rotor_synth.cpp
  LIBS hoverdrift_audio_synth hoverdrift_testsound)
