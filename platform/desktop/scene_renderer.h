#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "platform/core/ref.h"
#include "platform/desktop/effect_geometry.h"
#include "platform/desktop/gl_api.h"
#include "platform/desktop/gl_shader.h"
#include "platform/desktop/lasting_effects.h"
#include "platform/desktop/render_batch.h"
#include "platform/desktop/render_quality.h"
#include "platform/desktop/shadow_fit.h"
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

    // Low draws flat lit primitives; medium and high add sun shadows and textured surfaces.
    void setQuality(Quality quality) { quality_ = quality; }
    Quality quality() const { return quality_; }
    // The renderer's own work in the last frame (gathering, fitting), without the driver's.
    double lastCpuMilliseconds() const { return cpuMs_; }
    // The sun's view the last frame shaded with (valid when it cast shadows).
    const ShadowFit& shadowFit() const { return shadowFit_; }
    // Bullet holes, blood, smoke and spent cases (medium and high only).
    const LastingEffects& lastingEffects() const { return lasting_; }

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
    bool prepareShadowMap(int size, std::string& error);
    void prepareSurfaces();
    void drawShadowMap(const ShadowFit& fit);
    void setLitUniforms(ShaderProgram& p, const CameraView& view, const Look& look,
                        const Lighting& light, const ShadowFit& fit);
    void findFlash(const Engine& engine);
    void drawSky(const Look& look, const Lighting& light);
    // The camera, sun and fog: the uniforms both the flat and the textured program read.
    void setMeshUniforms(ShaderProgram& p, const CameraView& view, const Look& look,
                         const Lighting& light);
    // `lit`: the textured program, told each shape's lowest point for the contact shade.
    void drawLists(const ShapeLists& lists, bool translucent, ShaderProgram* lit = nullptr);
    void drawEffectStrips(const Look& look, const std::vector<ColourVertex>& tris);
    void updateLasting(Engine& engine, Camera& camera);
    Lighting lighting(const Engine& engine) const;

    ShaderProgram mesh_, sky_, colour_, depth_;
    ShaderProgram lit_[2];  // medium, high
    // Two maps in turn: a frame draws one and shades with the other (drawn the frame before),
    // so the software rasteriser never waits for the sun's pass before the camera's.
    GLuint shadowFbo_[2] = {}, shadowMap_[2] = {}, surfaces_ = 0;
    ShadowFit mapFit_[2];
    int shadowSize_ = 0;
    int drawnMap_ = 0;    // the map drawn last
    int sampledMap_ = 0;  // the map this frame shades with
    unsigned shadowFrame_ = 0;
    ShadowFit shadowFit_;  // of the map the last frame shaded with
    Vec3 flashPosition_;
    Vec3 flashColour_;
    float flashReach_ = 0;
    Quality quality_ = Quality::Medium;
    double cpuMs_ = 0;
    std::array<ShapeBuffers, kMeshCount> shapes_{};
    GLuint skyVao_ = 0, skyBuffer_ = 0;
    GLsizei skyVertices_ = 0;
    GLuint stripVao_ = 0, stripBuffer_ = 0;
    RenderBatches batches_;
    EffectGeometry effects_;
    LastingEffects lasting_;
    Ref<Camera> lastCamera_;  // another camera: another scene, whose marks are not these
    std::vector<ColourVertex> strips_;
    CameraView view_;
    bool hasCamera_ = false;
    std::size_t drawCalls_ = 0;
    bool ready_ = false;
    bool allocated_ = false;
};

}  // namespace sl::desktop
