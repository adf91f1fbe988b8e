#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "engine/backend/sdl/VideoSession.h"

namespace qe {
namespace {

// Wayland is left out only when libwayland would find no socket (and say so on standard
// error); a driver the player named is never overridden.
TEST(VideoSession, LeavesOutWaylandOnlyWhenNoCompositorSocketExists) {
    struct Case {
        std::map<std::string, std::string> env;
        std::set<std::string> files;
        const char* drivers;
    };
    const Case cases[] = {
        {{}, {}, "x11,kmsdrm"},
        {{{"DISPLAY", ":0"}}, {}, "x11,kmsdrm"},
        {{{"XDG_RUNTIME_DIR", "/run/user/1"}}, {}, "x11,kmsdrm"},
        {{{"XDG_RUNTIME_DIR", "/run/user/1"}}, {"/run/user/1/wayland-0"}, ""},
        {{{"XDG_RUNTIME_DIR", "/run/user/1"}, {"WAYLAND_DISPLAY", "wayland-1"}}, {"/run/user/1/wayland-0"}, "x11,kmsdrm"},
        {{{"XDG_RUNTIME_DIR", "/run/user/1"}, {"WAYLAND_DISPLAY", "wayland-1"}}, {"/run/user/1/wayland-1"}, ""},
        {{{"WAYLAND_DISPLAY", "/tmp/compositor"}}, {"/tmp/compositor"}, ""},
        {{{"WAYLAND_DISPLAY", "wayland-0"}}, {"wayland-0"}, "x11,kmsdrm"},
        {{{"WAYLAND_SOCKET", "5"}}, {}, ""},
        {{{"SDL_VIDEODRIVER", "wayland"}}, {}, ""},
        {{{"SDL_VIDEODRIVER", ""}}, {}, "x11,kmsdrm"},
    };
    for (const Case& c : cases) {
        std::string trace;
        for (const auto& [name, value] : c.env) trace += name + "=" + value + " ";
        SCOPED_TRACE(trace);
        auto env = [&](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        auto exists = [&](const std::string& path) { return c.files.count(path) > 0; };
        EXPECT_EQ(VideoSession::chooseDrivers(env, exists), c.drivers);
    }
}

// The compose table is skipped only while the display opens, and never one the player named:
// whatever the game starts afterwards (a browser for the privacy page) sees the setting as
// the player left it.
TEST(VideoSession, LeavesTheComposeSettingAsItFoundIt) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    for (const char* setting : {static_cast<const char*>(nullptr), "/home/player/.XCompose"}) {
        SCOPED_TRACE(setting ? setting : "unset");
        if (setting)
            setenv("XCOMPOSEFILE", setting, 1);
        else
            unsetenv("XCOMPOSEFILE");
        {
            VideoSession video;
            video.open();
            const char* now = std::getenv("XCOMPOSEFILE");
            EXPECT_EQ(now ? std::string(now) : "unset", setting ? setting : "unset");
        }
    }
    unsetenv("XCOMPOSEFILE");
    unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
}  // namespace qe
