/*
 * GLSL source is compiled one stage at a time and linked into a program, whose uniform locations
 * are looked up once and remembered. A failed compile or link leaves the object without a program
 * and hands back the driver's text, prefixed with the program's name. Building needs loaded GL
 * functions and a current context.
 */
#include "platform/desktop/gl_shader.h"

#include <vector>

namespace sl::desktop {
namespace {

GLuint compile(GLenum type, const char* source, std::string& log) {
    GlApi& g = gl();
    GLuint s = g.CreateShader(type);
    if (!s) {
        log = "glCreateShader failed";
        return 0;
    }
    g.ShaderSource(s, 1, &source, nullptr);
    g.CompileShader(s);
    GLint ok = GL_FALSE;
    g.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return s;
    GLint length = 0;
    g.GetShaderiv(s, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the terminating zero and is 0 without a log; at least one zeroed
    // byte keeps the text a valid string.
    std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1));
    g.GetShaderInfoLog(s, static_cast<GLsizei>(text.size()), nullptr, text.data());
    log = text.data();
    g.DeleteShader(s);
    return 0;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    release();
}

bool ShaderProgram::build(const char* name, const char* vertexSource, const char* fragmentSource,
                          std::string& error) {
    // The old program goes first, so valid() is false after a failed rebuild.
    release();
    GlApi& g = gl();
    std::string log;
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, log);
    if (!vs) {
        error = std::string(name) + " vertex shader: " + log;
        return false;
    }
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, log);
    if (!fs) {
        g.DeleteShader(vs);
        error = std::string(name) + " fragment shader: " + log;
        return false;
    }
    id_ = g.CreateProgram();
    g.AttachShader(id_, vs);
    g.AttachShader(id_, fs);
    g.LinkProgram(id_);
    // Attached shaders are only marked for deletion here and go away with the program.
    g.DeleteShader(vs);
    g.DeleteShader(fs);
    GLint ok = GL_FALSE;
    g.GetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return true;
    GLint length = 0;
    g.GetProgramiv(id_, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1));
    g.GetProgramInfoLog(id_, static_cast<GLsizei>(text.size()), nullptr, text.data());
    error = std::string(name) + " link: " + text.data();
    release();
    return false;
}

void ShaderProgram::release() {
    if (id_ && gl().DeleteProgram) gl().DeleteProgram(id_);
    id_ = 0;
    // Locations belong to the program they were queried from.
    uniforms_.clear();
}

void ShaderProgram::use() const {
    gl().UseProgram(id_);
}

GLint ShaderProgram::uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    GLint at = gl().GetUniformLocation(id_, name);
    // -1 is remembered too, so an absent uniform costs one query.
    uniforms_.emplace(name, at);
    return at;
}

}  // namespace sl::desktop
