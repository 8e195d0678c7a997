# Test programs for the rotor sound.
# Listening to sound: loudness, envelope and beat rate, and OpenAL Soft's WAV recordings.
add_library(hoverdrift_testsound STATIC support/SoundAnalysis.cpp support/WaveRead.cpp)
target_include_directories(hoverdrift_testsound PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
# The synthesis alone, without a sound device.
hoverdrift_test(test_rotor_synth SOURCES test_rotor_synth.cpp
  LIBS hoverdrift_audio_synth hoverdrift_testsound)
# The real program's sound recorded by OpenAL Soft's WAV writer, with real X input on an X server
# of its own; and the program without a sound device, and with one that goes away.
if(HOVERDRIFT_XVFB_PROGRAM)
  hoverdrift_gl_test(test_app_sound SOURCES test_app_sound.cpp
    LIBS hoverdrift_testx hoverdrift_testrun hoverdrift_testsound)
  target_compile_definitions(test_app_sound PRIVATE HOVERDRIFT_PROGRAM="$<TARGET_FILE:hoverdrift>")
  add_dependencies(test_app_sound hoverdrift textures)
  set_tests_properties(test_app_sound PROPERTIES TIMEOUT 900)
endif()
