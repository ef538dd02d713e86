/*
 * The function list is expanded into lookups that fill one shared table, and pending GL errors are
 * turned into text. loadGl needs a current context and has to succeed before the renderer calls
 * through the table.
 */
#include "platform/desktop/gl_api.h"

#include <SDL.h>

namespace sl::desktop {

GlApi& gl() {
    static GlApi api;
    return api;
}

bool loadGl(std::string& error) {
    GlApi& api = gl();
    error.clear();
// With Clear and Enable absent the text reads "missing glClear, glEnable"; loading goes on past a
// gap so that one run names them all.
#define SL_GL_LOAD(type, name)                                            \
    api.name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name)); \
    if (!api.name) error += (error.empty() ? "missing gl" : ", gl") + std::string(#name);
    SL_GL_FUNCTIONS(SL_GL_LOAD)
#undef SL_GL_LOAD
    return error.empty();
}

namespace {

const char* errorName(GLenum e) {
    switch (e) {
        case GL_INVALID_ENUM:
            return "GL_INVALID_ENUM";
        case GL_INVALID_VALUE:
            return "GL_INVALID_VALUE";
        case GL_INVALID_OPERATION:
            return "GL_INVALID_OPERATION";
        case GL_OUT_OF_MEMORY:
            return "GL_OUT_OF_MEMORY";
        case GL_INVALID_FRAMEBUFFER_OPERATION:
            return "GL_INVALID_FRAMEBUFFER_OPERATION";
        default:
            return "GL error";
    }
}

}  // namespace

std::string glErrors() {
    std::string out;
    // Before loading there is no pointer to call.
    if (!gl().GetError) return out;
    // A lost context reports the same error forever: stop after a handful.
    for (int i = 0; i < 8; ++i) {
        GLenum e = gl().GetError();
        if (e == GL_NO_ERROR) break;
        if (!out.empty()) out += ", ";
        out += errorName(e);
    }
    return out;
}

}  // namespace sl::desktop
