/*
 * Decides whether a window is drawn by an accelerated renderer or by SDL's software one, and
 * creates it. A flag and a setting are first merged into one RendererKind. For Automatic, the
 * environment and device nodes are checked before a renderer is made, and the name OpenGL reports
 * is checked afterwards; both checks steer to the software renderer when OpenGL would itself run
 * on the CPU.
 */
#include "engine/backend/sdl/RendererChoice.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace qe {
namespace {

constexpr unsigned kGLRenderer = 0x1F01;

// Null becomes an empty string, so the result of getenv for an unset variable can be passed
// straight in. The unsigned char parameter matters because std::tolower is undefined for most
// negative values.
std::string lowered(const char* text) {
    std::string s = text ? text : "";
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// Mesa's reading of a yes/no setting.
bool settingIsTrue(const char* value) {
    const std::string v = lowered(value);
    return v == "1" || v == "true" || v == "yes" || v == "y";
}

// Any GPU a driver could use: a DRM node (every open-source driver) or NVIDIA's own nodes.
[[maybe_unused]] bool hasGpuNode(const std::string& devRoot) {
    std::error_code ec;
    // With the error code, a missing folder gives an empty range instead of throwing, and the
    // NVIDIA nodes are still checked.
    for (const auto& entry : std::filesystem::directory_iterator(devRoot + "/dri", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return true;
    }
    return std::filesystem::exists(devRoot + "/nvidiactl", ec) || std::filesystem::exists(devRoot + "/nvidia0", ec);
}

SDL_Renderer* makeSoftware(SDL_Window* window) { return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE); }

// The GL_RENDERER of the renderer's current context; "" when it is not OpenGL.
std::string glRendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    // Comparing six characters also accepts SDL's "opengles2" driver.
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0) return "";
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString && SDL_GL_GetCurrentContext() ? getString(kGLRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

}  // namespace

// Case does not matter; on unknown text kind keeps its old value.
bool parseRendererKind(const std::string& text, RendererKind& kind) {
    const std::string t = lowered(text.c_str());
    if (t == "auto") kind = RendererKind::Automatic;
    else if (t == "gl" || t == "opengl") kind = RendererKind::OpenGL;
    else if (t == "software") kind = RendererKind::Software;
    else return false;
    return true;
}

// An explicit flag wins over the setting, and a missing or unrecognised setting counts as
// Automatic.
RendererKind requestedRenderer(RendererKind flag, const char* setting) {
    if (flag != RendererKind::Automatic) return flag;
    RendererKind kind = RendererKind::Automatic;
    if (setting && parseRendererKind(setting, kind)) return kind;
    return RendererKind::Automatic;
}

// Looks for substrings, since drivers add details around the name: "llvmpipe (LLVM, 256 bits)"
// matches.
bool isSoftwareRasterizer(const char* glRenderer) {
    const std::string name = lowered(glRenderer);
    for (const char* known : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "gdi generic",
                              "apple software renderer", "microsoft basic render driver"})
        if (name.find(known) != std::string::npos) return true;
    return false;
}

// False only means that no sign was found here, so the renderer's name still has to be checked
// once a context exists.
bool openGLIsSurelySoftware(const std::function<const char*(const char*)>& getenv, const std::string& devRoot) {
    if (settingIsTrue(getenv("LIBGL_ALWAYS_SOFTWARE"))) return true;
    const std::string gallium = lowered(getenv("GALLIUM_DRIVER"));
    if (gallium == "llvmpipe" || gallium == "softpipe" || gallium == "swr") return true;
#if defined(__linux__)
    return !hasGpuNode(devRoot);
#else
    (void)devRoot;
    return false;
#endif
}

// Repeats the early test of createWindowRenderer without making a renderer, so for Automatic it
// can answer false where that function later falls back to software.
bool drawsInSoftware(RendererKind kind) {
    return kind == RendererKind::Software ||
           (kind == RendererKind::Automatic &&
            openGLIsSurelySoftware([](const char* name) { return std::getenv(name); }, "/dev"));
}

SDL_Renderer* createWindowRenderer(SDL_Window* window, RendererKind kind, bool vsync, std::string& why) {
    if (kind == RendererKind::Automatic &&
        openGLIsSurelySoftware([](const char* name) { return std::getenv(name); }, "/dev")) {
        why = "software: no GPU for OpenGL here";
        return makeSoftware(window);
    }
    if (kind == RendererKind::Software) {
        why = "software: as asked";
        return makeSoftware(window);
    }
    const Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
    if (!renderer) {
        why = "software: no accelerated renderer could be made";
        return makeSoftware(window);
    }
    const std::string gl = glRendererName(renderer);
    if (kind == RendererKind::Automatic && isSoftwareRasterizer(gl.c_str())) {
        // Destroyed first because SDL allows a window one renderer at a time.
        SDL_DestroyRenderer(renderer);
        why = "software: OpenGL here is " + gl;
        if (SDL_Renderer* software = makeSoftware(window)) return software;
        // Not every window takes a second renderer; OpenGL it is, then.
        why = "OpenGL: " + gl;
        return SDL_CreateRenderer(window, -1, flags);
    }
    SDL_RendererInfo info;
    // Gives the driver's name and then OpenGL's, if there is one: "opengl: llvmpipe" can appear
    // when OpenGL was asked for explicitly, as that skips the name check.
    why = std::string(SDL_GetRendererInfo(renderer, &info) == 0 && info.name ? info.name : "accelerated") +
          (gl.empty() ? "" : ": " + gl);
    return renderer;
}

}  // namespace qe
