/*
 * Checks how the renderer is picked: from a flag and a setting, from a driver's name, and from the
 * environment and device directory. The first two tests are plain tables. The last passes in its
 * own variable lookup and a temporary directory, so the machine it runs on does not affect the
 * result; its steps build on each other and must keep their order.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

#include "engine/backend/sdl/RendererChoice.h"

namespace qe {
namespace {

namespace fs = std::filesystem;

TEST(RendererChoice, TheFlagWinsThenTheSettingThenAutomatic) {
    struct Case {
        RendererKind flag;
        const char* setting;
        RendererKind chosen;
    };
    // An automatic flag leaves the choice to the setting, and an unknown setting such as "vulkan"
    // falls back to automatic.
    const Case cases[] = {
        {RendererKind::Automatic, nullptr, RendererKind::Automatic},
        {RendererKind::Automatic, "software", RendererKind::Software},
        {RendererKind::Automatic, "GL", RendererKind::OpenGL},
        {RendererKind::Automatic, "opengl", RendererKind::OpenGL},
        {RendererKind::Automatic, "vulkan", RendererKind::Automatic},
        {RendererKind::OpenGL, "software", RendererKind::OpenGL},
        {RendererKind::Software, "gl", RendererKind::Software},
    };
    for (const Case& c : cases)
        EXPECT_EQ(requestedRenderer(c.flag, c.setting), c.chosen) << (c.setting ? c.setting : "(none)");
}

TEST(RendererChoice, SoftwareRasterizersAreKnownByName) {
    for (const char* software : {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Software Rasterizer", "GDI Generic"})
        EXPECT_TRUE(isSoftwareRasterizer(software)) << software;
    // The AMD name contains "LLVM" and is still a GPU, so that word alone must not count. An empty
    // name is not taken for software either.
    for (const char* gpu : {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "NVIDIA GeForce RTX 3060/PCIe/SSE2",
                            "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", ""})
        EXPECT_FALSE(isSoftwareRasterizer(gpu)) << gpu;
}

// A made-up /dev and environment: Mesa's own settings, then whether any GPU node is there.
TEST(RendererChoice, OpenGLIsSoftwareWhenMesaIsToldSoOrNoGpuNodeIsThere) {
    const fs::path dev = fs::temp_directory_path() / ("qe_renderer_dev_" + std::to_string(::getpid()));
    fs::create_directories(dev);
    std::map<std::string, std::string> env;
    // Returns null for an unset variable, as the real getenv does; the pointer reaches into the
    // map and holds until that entry changes.
    auto getenv = [&env](const char* name) -> const char* {
        auto found = env.find(name);
        return found == env.end() ? nullptr : found->second.c_str();
    };
#if defined(__linux__)
    EXPECT_TRUE(openGLIsSurelySoftware(getenv, dev.string())) << "no GPU node";
    fs::create_directories(dev / "dri");
    // An ordinary file will do, so its presence is what counts.
    std::ofstream(dev / "dri" / "renderD128").put('\n');
    EXPECT_FALSE(openGLIsSurelySoftware(getenv, dev.string())) << "a DRM render node";
    fs::remove_all(dev / "dri");
    // This file stays for the rest of the test, so on Linux the software answers below can come
    // only from the variables.
    std::ofstream(dev / "nvidiactl").put('\n');
    EXPECT_FALSE(openGLIsSurelySoftware(getenv, dev.string())) << "NVIDIA's driver";
#endif
    env["LIBGL_ALWAYS_SOFTWARE"] = "1";
    EXPECT_TRUE(openGLIsSurelySoftware(getenv, dev.string()));
    // A value of "0" must count as off; otherwise the last check, with a hardware driver named,
    // could not be false.
    env["LIBGL_ALWAYS_SOFTWARE"] = "0";
    env["GALLIUM_DRIVER"] = "llvmpipe";
    EXPECT_TRUE(openGLIsSurelySoftware(getenv, dev.string()));
    env["GALLIUM_DRIVER"] = "radeonsi";
    EXPECT_FALSE(openGLIsSurelySoftware(getenv, dev.string()));
    fs::remove_all(dev);
}

}  // namespace
}  // namespace qe
