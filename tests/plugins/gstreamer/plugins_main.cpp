// The element tests' main: GStreamer starts with a registry of its own in a fresh temporary
// folder and the build tree's plugin folder on GST_PLUGIN_PATH, so no cached registry can hide
// the plugin just built; each test runs in its own process (ctest), so each gets its own.
#include <gst/gst.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  char folder[] = "/tmp/fc14dec_registry_XXXXXX";
  if (mkdtemp(folder) == nullptr) return 1;
  const std::string registry = std::string(folder) + "/registry.bin";
  setenv("GST_REGISTRY", registry.c_str(), 1);
  setenv("GST_PLUGIN_PATH", FC14_PLUGIN_DIR, 1);
  gst_init(&argc, &argv);
  const int result = RUN_ALL_TESTS();
  gst_deinit();
  std::filesystem::remove_all(folder);
  return result;
}
