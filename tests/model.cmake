# Test programs for this area.
# The helicopter model, class by class, in a real GL window. The BMP decoder is only there to show
# the program's own textures in the pictures when the build has drawn them.
hoverdrift_gl_test(test_model
  SOURCES model_gl.cpp test_frame.cpp test_rudder.cpp test_rotor.cpp test_body.cpp
          test_helicopter.cpp
  LIBS hoverdrift_model hoverdrift_dib)
