#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "platform/desktop/effect_geometry.h"
#include "platform/desktop/gl_api.h"
#include "platform/desktop/gl_shader.h"
#include "platform/desktop/render_batch.h"
#include "platform/desktop/view_math.h"

namespace sl {
class Camera;
class Engine;
}  // namespace sl

namespace sl::desktop {

// The camera the world is seen through: the active camera on an object tagged "MainCamera",
// else any active camera, else nullptr.
Camera* viewCamera(const Engine& engine);

// Draws the world: sky gradient, every MeshRenderer instanced per shape, the combat effects,
// then the weapon in view over it all. Needs a current GL 3.3 core context.
class SceneRenderer {
public:
    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Builds the shaders and the shape buffers; false with the reason in `error`.
    bool init(std::string& error);
    void release();

    // One frame into the bound framebuffer of `width` x `height` pixels.
    void render(Engine& engine, int width, int height);

    // The view of the last frame (the HUD projects markers through it).
    const CameraView& view() const { return view_; }
    bool hasCamera() const { return hasCamera_; }
    const RenderBatches& batches() const { return batches_; }
    std::size_t lastDrawCalls() const { return drawCalls_; }

private:
    struct ShapeBuffers {
        GLuint vao = 0, vertices = 0, indices = 0, instances = 0;
        GLsizei indexCount = 0;
    };
    struct Lighting {
        Vec3 direction;
        Vec3 colour;
        Vec3 ambient;
    };
    struct Look {
        Color skyTop, skyHorizon, fogColour;
        float fogStart = 40, fogEnd = 160;
    };

    void prepareShape(int mesh);
    void prepareSky();
    void drawSky(const Look& look, const Lighting& light);
    void setMeshUniforms(const CameraView& view, const Look& look, const Lighting& light);
    void drawLists(const ShapeLists& lists, bool translucent);
    void drawEffectStrips(const Look& look);
    Lighting lighting(const Engine& engine) const;

    ShaderProgram mesh_, sky_, colour_;
    std::array<ShapeBuffers, kMeshCount> shapes_{};
    GLuint skyVao_ = 0, skyBuffer_ = 0;
    GLsizei skyVertices_ = 0;
    GLuint stripVao_ = 0, stripBuffer_ = 0;
    RenderBatches batches_;
    EffectGeometry effects_;
    CameraView view_;
    bool hasCamera_ = false;
    std::size_t drawCalls_ = 0;
    bool ready_ = false;
    bool allocated_ = false;
};

}  // namespace sl::desktop
