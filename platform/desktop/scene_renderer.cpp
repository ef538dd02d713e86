#include "platform/desktop/scene_renderer.h"

#include <cmath>
#include <cstddef>
#include <vector>

#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/light.h"
#include "platform/core/mesh_renderer.h"
#include "platform/desktop/scene_shaders.h"
#include "platform/desktop/shape_mesh.h"

namespace sl::desktop {
namespace {

Vec3 rgb(Color c) {
    return {c.r, c.g, c.b};
}

void uniform3(ShaderProgram& p, const char* name, Vec3 v) {
    const float f[3] = {v.x, v.y, v.z};
    gl().Uniform3fv(p.uniform(name), 1, f);
}

// The weapon in hand sits a few centimetres from the eye: its own near and far planes keep
// it sharp and keep walls from cutting into it.
constexpr float kViewModelNear = 0.01f;
constexpr float kViewModelFar = 20.0f;

}  // namespace

Camera* viewCamera(const Engine& engine) {
    for (SceneObject* o : engine.findObjectsWithTag("MainCamera")) {
        for (Camera* c : o->getComponents<Camera>())
            if (c->isActiveAndEnabled()) return c;
    }
    for (Camera* c : engine.findComponents<Camera>())
        if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

SceneRenderer::~SceneRenderer() {
    release();
}

bool SceneRenderer::init(std::string& error) {
    release();
    allocated_ = true;
    if (!mesh_.build("mesh", shaders::kMeshVertex, shaders::kMeshFragment, error)) return false;
    if (!sky_.build("sky", shaders::kSkyVertex, shaders::kSkyFragment, error)) return false;
    if (!colour_.build("effects", shaders::kColourVertex, shaders::kColourFragment, error))
        return false;
    for (int m = 0; m < kMeshCount; ++m)
        prepareShape(m);

    GlApi& g = gl();
    prepareSky();
    g.GenVertexArrays(1, &stripVao_);
    g.GenBuffers(1, &stripBuffer_);
    g.BindVertexArray(stripVao_);
    g.BindBuffer(GL_ARRAY_BUFFER, stripBuffer_);
    g.EnableVertexAttribArray(0);
    g.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ColourVertex),
                          reinterpret_cast<void*>(offsetof(ColourVertex, position)));
    g.EnableVertexAttribArray(1);
    g.VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ColourVertex),
                          reinterpret_cast<void*>(offsetof(ColourVertex, colour)));
    g.BindVertexArray(0);

    if (std::string e = glErrors(); !e.empty()) {
        error = "setting up the renderer: " + e;
        return false;
    }
    ready_ = true;
    return true;
}

// Rows of triangle pairs over NDC -1..1: fine enough that the horizon stays a clean line at
// any pitch and roll.
void SceneRenderer::prepareSky() {
    constexpr int kColumns = 16, kRows = 24;
    std::vector<Vec2> points;
    auto at = [](int c, int r) {
        return Vec2{-1.0f + 2.0f * c / kColumns, -1.0f + 2.0f * r / kRows};
    };
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const Vec2 q[4] = {at(c, r), at(c + 1, r), at(c + 1, r + 1), at(c, r + 1)};
            points.insert(points.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
        }
    }
    skyVertices_ = static_cast<GLsizei>(points.size());
    GlApi& g = gl();
    g.GenVertexArrays(1, &skyVao_);
    g.GenBuffers(1, &skyBuffer_);
    g.BindVertexArray(skyVao_);
    g.BindBuffer(GL_ARRAY_BUFFER, skyBuffer_);
    g.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(points.size() * sizeof(Vec2)),
                 points.data(), GL_STATIC_DRAW);
    g.EnableVertexAttribArray(0);
    g.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vec2), nullptr);
    g.BindVertexArray(0);
}

void SceneRenderer::prepareShape(int index) {
    GlApi& g = gl();
    const MeshData mesh = buildShape(meshShape(index), meshDetail(index));
    ShapeBuffers& b = shapes_[static_cast<std::size_t>(index)];
    b.indexCount = static_cast<GLsizei>(mesh.indices.size());
    g.GenVertexArrays(1, &b.vao);
    g.GenBuffers(1, &b.vertices);
    g.GenBuffers(1, &b.indices);
    g.GenBuffers(1, &b.instances);
    g.BindVertexArray(b.vao);

    g.BindBuffer(GL_ARRAY_BUFFER, b.vertices);
    g.BufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    g.EnableVertexAttribArray(0);
    g.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    g.EnableVertexAttribArray(1);
    g.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));

    g.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indices);
    g.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint16_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);

    g.BindBuffer(GL_ARRAY_BUFFER, b.instances);
    for (GLuint a = 0; a < 4; ++a) {
        g.EnableVertexAttribArray(2 + a);
        g.VertexAttribPointer(2 + a, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(a * 4 * sizeof(float)));
        g.VertexAttribDivisor(2 + a, 1);
    }
    g.BindVertexArray(0);
}

void SceneRenderer::release() {
    // Once the context is gone there is nothing left to free (and no context to free it in).
    if (!allocated_) return;
    allocated_ = false;
    GlApi& g = gl();
    for (ShapeBuffers& b : shapes_) {
        if (b.vao) g.DeleteVertexArrays(1, &b.vao);
        const GLuint buffers[3] = {b.vertices, b.indices, b.instances};
        g.DeleteBuffers(3, buffers);
        b = {};
    }
    if (skyVao_) g.DeleteVertexArrays(1, &skyVao_);
    if (skyBuffer_) g.DeleteBuffers(1, &skyBuffer_);
    skyBuffer_ = 0;
    if (stripVao_) g.DeleteVertexArrays(1, &stripVao_);
    if (stripBuffer_) g.DeleteBuffers(1, &stripBuffer_);
    skyVao_ = stripVao_ = stripBuffer_ = 0;
    mesh_.release();
    sky_.release();
    colour_.release();
    ready_ = false;
}

SceneRenderer::Lighting SceneRenderer::lighting(const Engine& engine) const {
    // Without a sun the scene still gets a late-morning light rather than going black.
    Lighting l{Vec3{0.35f, -0.8f, 0.5f}.normalized(), {1, 1, 1}, rgb(Light().ambient)};
    for (Light* light : engine.findComponents<Light>()) {
        if (!light->isActiveAndEnabled()) continue;
        const Vec3 d = light->object().transform().forward();
        if (d.sqrLength() > 1e-6f) l.direction = d.normalized();
        l.colour = rgb(light->color) * light->intensity;
        l.ambient = rgb(light->ambient);
        break;
    }
    return l;
}

void SceneRenderer::render(Engine& engine, int width, int height) {
    if (!ready_ || width <= 0 || height <= 0) return;
    GlApi& g = gl();
    drawCalls_ = 0;
    const float aspect = static_cast<float>(width) / static_cast<float>(height);

    Camera* camera = viewCamera(engine);
    Camera fallback;  // its defaults give the look of a scene without a camera
    const Camera& look = camera ? *camera : fallback;
    if (camera) {
        camera->aspect = aspect;
        view_ = makeView(*camera, aspect);
    } else {
        view_ = makeView({0, 1.7f, 0}, Quat::identity(), look.fieldOfView, aspect, look.nearClip,
                         look.farClip);
    }
    hasCamera_ = camera != nullptr;
    const Look sky{look.skyTop, look.skyHorizon, look.fogColor, look.fogStart, look.fogEnd};
    const Lighting light = lighting(engine);

    g.Viewport(0, 0, width, height);
    g.DepthMask(GL_TRUE);
    g.ClearColor(sky.skyHorizon.r, sky.skyHorizon.g, sky.skyHorizon.b, 1);
    g.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!camera) {
        drawSky(sky, light);
        return;
    }

    batches_.collect(engine, view_);
    if (auto* fx = engine.findService<Effects>())
        effects_.build(fx->active(), view_);
    else
        effects_.build({}, view_);

    g.Enable(GL_DEPTH_TEST);
    g.DepthFunc(GL_LEQUAL);
    g.Enable(GL_CULL_FACE);
    g.CullFace(GL_BACK);
    g.FrontFace(kFrontFacesClockwise ? GL_CW : GL_CCW);
    g.Disable(GL_BLEND);

    mesh_.use();
    setMeshUniforms(view_, sky, light);
    drawLists(batches_.world, false);
    drawSky(sky, light);
    mesh_.use();
    g.Enable(GL_BLEND);
    g.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    g.DepthMask(GL_FALSE);
    drawLists(batches_.world, true);
    drawLists(effects_.spheres(), true);
    drawEffectStrips(sky);

    if (batches_.viewModel.instances() > 0) {
        const CameraView near = makeView(view_.position, view_.rotation, view_.fovY, aspect,
                                         kViewModelNear, kViewModelFar);
        g.DepthMask(GL_TRUE);
        g.Clear(GL_DEPTH_BUFFER_BIT);
        g.Disable(GL_BLEND);
        mesh_.use();
        Look clearAir = sky;
        clearAir.fogStart = clearAir.fogEnd = 1e6f;
        setMeshUniforms(near, clearAir, light);
        drawLists(batches_.viewModel, false);
        g.Enable(GL_BLEND);
        g.DepthMask(GL_FALSE);
        drawLists(batches_.viewModel, true);
    }

    g.DepthMask(GL_TRUE);
    g.Disable(GL_DEPTH_TEST);
    g.Disable(GL_CULL_FACE);
    g.Disable(GL_BLEND);
    g.BindVertexArray(0);
    g.UseProgram(0);
}

void SceneRenderer::drawSky(const Look& look, const Lighting& light) {
    GlApi& g = gl();
    // At the far plane, tested but not written: only what no primitive covers is sky.
    g.Enable(GL_DEPTH_TEST);
    g.DepthFunc(GL_LEQUAL);
    g.DepthMask(GL_FALSE);
    g.Disable(GL_CULL_FACE);
    g.Disable(GL_BLEND);
    sky_.use();
    uniform3(sky_, "uRight", view_.right());
    uniform3(sky_, "uUp", view_.up());
    uniform3(sky_, "uForward", view_.forward());
    const float tanHalf = std::tan(view_.fovY * 0.5f * kDegToRad);
    g.Uniform2f(sky_.uniform("uTanHalf"), tanHalf * view_.aspect, tanHalf);
    uniform3(sky_, "uSkyTop", rgb(look.skyTop));
    uniform3(sky_, "uSkyHorizon", rgb(look.skyHorizon));
    uniform3(sky_, "uFogColour", rgb(look.fogColour));
    uniform3(sky_, "uSunDirection", -light.direction);
    uniform3(sky_, "uSunColour", light.colour);
    g.BindVertexArray(skyVao_);
    g.DrawArrays(GL_TRIANGLES, 0, skyVertices_);
    g.DepthMask(GL_TRUE);
    g.Enable(GL_CULL_FACE);
    ++drawCalls_;
}

void SceneRenderer::setMeshUniforms(const CameraView& view, const Look& look,
                                    const Lighting& light) {
    GlApi& g = gl();
    g.UniformMatrix4fv(mesh_.uniform("uViewProjection"), 1, GL_FALSE, view.viewProjection.m);
    uniform3(mesh_, "uLightDirection", light.direction);
    uniform3(mesh_, "uLightColour", light.colour);
    uniform3(mesh_, "uAmbient", light.ambient);
    uniform3(mesh_, "uSkyColour", rgb(look.skyTop));
    uniform3(mesh_, "uCameraPosition", view.position);
    uniform3(mesh_, "uFogColour", rgb(look.fogColour));
    g.Uniform2f(mesh_.uniform("uFog"), look.fogStart, look.fogEnd);
}

void SceneRenderer::drawLists(const ShapeLists& lists, bool translucent) {
    GlApi& g = gl();
    const auto& byShape = translucent ? lists.translucent : lists.opaque;
    for (int s = 0; s < kMeshCount; ++s) {
        const auto& instances = byShape[static_cast<std::size_t>(s)];
        if (instances.empty()) continue;
        const ShapeBuffers& b = shapes_[static_cast<std::size_t>(s)];
        g.BindVertexArray(b.vao);
        g.BindBuffer(GL_ARRAY_BUFFER, b.instances);
        // A fresh store each draw: the driver need not wait for last frame's use of it.
        g.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)),
                     instances.data(), GL_STREAM_DRAW);
        // Planes are seen from both sides (a floor from below through a gap, a banner).
        const bool plane = meshShape(s) == MeshRenderer::Shape::Plane;
        if (plane) g.Disable(GL_CULL_FACE);
        g.DrawElementsInstanced(GL_TRIANGLES, b.indexCount, GL_UNSIGNED_SHORT, nullptr,
                                static_cast<GLsizei>(instances.size()));
        if (plane) g.Enable(GL_CULL_FACE);
        ++drawCalls_;
    }
}

void SceneRenderer::drawEffectStrips(const Look& look) {
    const auto& tris = effects_.triangles();
    if (tris.empty()) return;
    GlApi& g = gl();
    g.Disable(GL_CULL_FACE);
    colour_.use();
    g.UniformMatrix4fv(colour_.uniform("uViewProjection"), 1, GL_FALSE, view_.viewProjection.m);
    uniform3(colour_, "uCameraPosition", view_.position);
    uniform3(colour_, "uFogColour", rgb(look.fogColour));
    g.Uniform2f(colour_.uniform("uFog"), look.fogStart, look.fogEnd);
    g.BindVertexArray(stripVao_);
    g.BindBuffer(GL_ARRAY_BUFFER, stripBuffer_);
    g.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(tris.size() * sizeof(ColourVertex)),
                 tris.data(), GL_STREAM_DRAW);
    g.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(tris.size()));
    g.Enable(GL_CULL_FACE);
    mesh_.use();
    ++drawCalls_;
}

}  // namespace sl::desktop
