# Long runs of the transforms.
hoverdrift_test(test_long_run SOURCES test_long_run.cpp LIBS hoverdrift_scene)
