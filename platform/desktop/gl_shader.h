#pragma once

#include <string>
#include <unordered_map>

#include "platform/desktop/gl_api.h"

namespace sl::desktop {

// A linked GLSL program and its uniform locations.
class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles and links; false with the driver's log in `error`. `name` goes into the log.
    bool build(const char* name, const char* vertexSource, const char* fragmentSource,
               std::string& error);
    void release();
    void use() const;
    // -1 when the program has no such uniform (the driver dropped an unused one).
    GLint uniform(const char* name);
    bool valid() const { return id_ != 0; }

private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace sl::desktop
