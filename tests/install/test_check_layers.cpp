// tools/check_layers.sh, the check behind test_layers, on small source trees of the test's own:
// a tree whose includes point down the rooms, or within one, and whose globals are written by
// their owners passes; each breach fails it with a line naming the files: an include up the rooms
// or across the two rooms at the bottom (core and audio), a circle of includes, a global written
// outside its owner's files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "support/RunProgram.h"

namespace {

namespace fs = std::filesystem;

using Files = std::map<std::string, std::string>;  // path under src/ -> contents

// A tree that keeps every rule: each room includes its own and the rooms below it.
Files cleanTree() {
  return {
      {"core/CMatrix.h", "#pragma once\n"},
      {"core/CShape.h", "#include \"core/CMatrix.h\"\n"},
      {"audio/CRotorSound.h", "#pragma once\n"},
      {"model/CBody.h", "#include \"core/CShape.h\"\n"},
      {"scene/CWorld.h", "#include \"model/CBody.h\"\n#include \"core/CMatrix.h\"\n"},
      {"app/project_main.h", "#include \"scene/CWorld.h\"\nextern float helispeed;\n"},
      {"app/globals.cpp", "#include \"app/project_main.h\"\nfloat helispeed = 0;\n"},
      {"app/flight/animations.cpp",
       "#include \"app/project_main.h\"\n#include \"audio/CRotorSound.h\"\n"
       "void spinUp() { helispeed = helispeed * 2; }\n"},
      {"app/overlay/CStatusLine.cpp",
       "#include \"app/flight/animations.h\"\nfloat shown() { return helispeed; }\n"},
      {"app/flight/animations.h", "#include \"app/project_main.h\"\n"},
  };
}

// Runs the check on `files` written out as a tree of its own.
runprog::Result check(const std::string& name, const Files& files) {
  const std::string src = runprog::freshFolder("check_layers_" + name) + "/src";
  for (const auto& [path, text] : files) {
    fs::create_directories(fs::path(src + "/" + path).parent_path());
    runprog::writeFile(src + "/" + path, text);
  }
  const char* source = std::getenv("HOVERDRIFT_SOURCE_DIR");
  return runprog::run(
      {"/bin/bash", std::string(source != nullptr ? source : ".") + "/tools/check_layers.sh", src},
      "", {}, {}, 60);
}

TEST(CheckLayers, ATreeThatKeepsTheRulesPasses) {
  ASSERT_NE(std::getenv("HOVERDRIFT_SOURCE_DIR"), nullptr) << "HOVERDRIFT_SOURCE_DIR is not set";
  const runprog::Result r = check("clean", cleanTree());
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(runprog::contains(r.out, "every include points down"));
}

TEST(CheckLayers, EachBreachFailsTheCheckNamingIt) {
  ASSERT_NE(std::getenv("HOVERDRIFT_SOURCE_DIR"), nullptr) << "HOVERDRIFT_SOURCE_DIR is not set";
  struct Case {
    const char* name;
    Files changes;     // put in the clean tree, over what it had
    const char* says;  // in the breach's line
  };
  const Case cases[] = {
      // core and audio stand side by side at the bottom: neither includes the other.
      {"core_includes_audio",
       {{"core/CShape.h", "#include \"audio/CRotorSound.h\"\n"}},
       "core/CShape.h (core) includes audio/CRotorSound.h (audio)"},
      {"audio_includes_core",
       {{"audio/CRotorSound.h", "#include \"core/CMatrix.h\"\n"}},
       "audio/CRotorSound.h (audio) includes core/CMatrix.h (core)"},
      {"model_includes_scene",
       {{"model/CBody.h", "#include \"scene/CWorld.h\"\n"}},
       "model/CBody.h (model) includes scene/CWorld.h (scene)"},
      {"core_includes_model",
       {{"core/CMatrix.h", "#include \"model/CBody.h\"\n"}},
       "core/CMatrix.h (core) includes model/CBody.h (model)"},
      {"flight_includes_overlay",
       {{"app/flight/animations.h", "#include \"app/overlay/CStatusLine.h\"\n"},
        {"app/overlay/CStatusLine.h", "#pragma once\n"}},
       "app/flight/animations.h (app/flight) includes app/overlay/CStatusLine.h (app/overlay)"},
      {"scene_includes_app",
       {{"scene/CWorld.h", "#include \"app/project_main.h\"\n"}},
       "scene/CWorld.h (scene) includes app/project_main.h (app)"},
      {"circle_in_a_room",
       {{"core/CMatrix.h", "#include \"core/CShape.h\"\n"}},
       "a circle of includes"},
      {"global_written_by_another_room",
       {{"app/overlay/CStatusLine.cpp",
         "#include \"app/flight/animations.h\"\nvoid stop() { helispeed = 0; }\n"}},
       "app/overlay/CStatusLine.cpp writes helispeed"},
      {"include_of_no_file", {{"core/CShape.h", "#include \"core/CGone.h\"\n"}}, "which is not in"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Files files = cleanTree();
    for (const auto& [path, text] : c.changes) {
      files[path] = text;
    }
    const runprog::Result r = check(c.name, files);
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_TRUE(runprog::contains(r.out, c.says)) << r.err;
  }
}

}  // namespace
