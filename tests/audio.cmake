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
# The sound of the built program flying beside twice as many busy loops as processors, recorded
# by OpenAL Soft's WAV writer: no gap. It runs alone, as its load would slow every other test.
if(HOVERDRIFT_XVFB_PROGRAM)
  hoverdrift_gl_test(test_app_sound_load SOURCES test_app_sound_load.cpp
    LIBS hoverdrift_testx hoverdrift_testrun hoverdrift_testsound)
  target_compile_definitions(test_app_sound_load PRIVATE HOVERDRIFT_PROGRAM="$<TARGET_FILE:hoverdrift>")
  add_dependencies(test_app_sound_load hoverdrift textures)
  set_tests_properties(test_app_sound_load PROPERTIES RUN_SERIAL TRUE TIMEOUT 900)
endif()
# The sound's feeding thread against OpenAL Soft's WAV writer, a process for each case: the queue
# full while nothing is published, no processor while the rotors stand, stopped and joined.
hoverdrift_test(test_rotor_feeder SOURCES test_rotor_feeder.cpp
  LIBS hoverdrift_audio hoverdrift_testsound hoverdrift_testrun)
