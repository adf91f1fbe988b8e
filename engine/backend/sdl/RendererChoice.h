#pragma once

#include <functional>
#include <string>

struct SDL_Renderer;
struct SDL_Window;

namespace qe {

// Which SDL renderer draws a window. OpenGL pays for itself only on a real GPU: where the
// only OpenGL is a software rasteriser (Mesa's llvmpipe or softpipe), SDL's own software
// renderer draws the same picture with a fraction of the CPU, memory and start-up time.
enum class RendererKind { Automatic, OpenGL, Software };

// "auto", "gl" (or "opengl"), "software"; false for anything else.
bool parseRendererKind(const std::string& text, RendererKind& kind);

// What the player asked for: the flag wins, then the QUIRNEL_RENDERER setting (a value it
// does not know counts as not set), else Automatic.
RendererKind requestedRenderer(RendererKind flag, const char* setting);

// Whether a GL_RENDERER string names a software rasteriser.
bool isSoftwareRasterizer(const char* glRenderer);

// Whether OpenGL here can only be a software rasteriser, from what shows without loading a
// driver: Mesa told to draw in software, or (on Linux) no GPU device node under devRoot.
// False when it cannot tell: the caller then makes OpenGL and asks it.
bool openGLIsSurelySoftware(const std::function<const char*(const char*)>& getenv, const std::string& devRoot);

// Whether a window asked to draw with `kind` will surely draw in software, before any
// renderer is made: asked for, or Automatic where OpenGL can only be a software rasteriser.
bool drawsInSoftware(RendererKind kind);

// Makes the window's renderer as asked; Automatic picks OpenGL on a GPU and software
// otherwise (checking GL_RENDERER when nothing showed beforehand). Falls back to software
// when OpenGL cannot be made. `why` says what was chosen and why, for the log.
SDL_Renderer* createWindowRenderer(SDL_Window* window, RendererKind kind, bool vsync, std::string& why);

}  // namespace qe
