// vkr::defaultPluginDir: the plugin folder beside the core library, which the
// build tree lays out like an installation (the installed case is checked by
// scripts/test-install.sh).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "vekra/host/PluginFolders.h"

namespace {

TEST(DefaultPluginDir, IsTheBuildTreePluginFolderAndHoldsTheModule) {
  const std::string dir = vkr::defaultPluginDir();
  ASSERT_FALSE(dir.empty());
  EXPECT_TRUE(std::filesystem::path(dir).is_absolute()) << dir;
  EXPECT_EQ(std::filesystem::weakly_canonical(dir),
            std::filesystem::weakly_canonical(VEKRA_PLUGIN_DIR));
  // The module's code is linked into this program too, so registration proves
  // nothing here; that the library is found there does.
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(dir) / "libvkrbimport.so"));
}

}  // namespace
