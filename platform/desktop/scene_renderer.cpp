/*
 * Draws the scene with OpenGL, one frame per render call. init compiles the programs and fills the
 * GPU buffers, and render does nothing until it has succeeded; release undoes it. A frame takes
 * its view and light from the engine, gathers instances into batches, draws a shadow map when one
 * is due, then draws opaque shapes, sky, translucent shapes, effects and last the view model. That
 * order matters, because the steps rely on the depth, blend and cull state left by those before
 * them. The helpers share view_, strips_, batches_ and the shadow map indices, which render sets
 * before calling them.
 */
#include "platform/desktop/scene_renderer.h"

#include <chrono>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/light.h"
#include "platform/core/mesh_renderer.h"
#include "platform/desktop/material_textures.h"
#include "platform/desktop/scene_shaders.h"
#include "platform/desktop/shape_mesh.h"
#include "platform/physics/physics_world.h"

namespace sl::desktop {
namespace {

Vec3 rgb(Color c) {
    return {c.r, c.g, c.b};
}

// The value goes to whichever program is current, so `p` must be in use before the call.
void uniform3(ShaderProgram& p, const char* name, Vec3 v) {
    const float f[3] = {v.x, v.y, v.z};
    gl().Uniform3fv(p.uniform(name), 1, f);
}

// The weapon in hand sits a few centimetres from the eye: its own near and far planes keep
// it sharp and keep walls from cutting into it.
constexpr float kViewModelNear = 0.01f;
constexpr float kViewModelFar = 20.0f;

// Per quality (medium, high): shadow map size, metres of view it covers, soft taps, and every
// how many frames the map is drawn again (without a GPU the sun's pass costs as much as a
// third of the camera's; moving shadows at 30 a second are hard to tell from 60).
struct ShadowSettings {
    int mapSize;
    float distance;
    int taps;
    int every;
};
// Index 0 is medium and 1 is high, the same order as lit_. The taps are compiled into the programs
// by init, while the other values are read on each frame.
constexpr ShadowSettings kShadows[2] = {{768, 32.0f, 1, 2}, {2048, 60.0f, 4, 1}};
// Casters this far towards the sun beyond the covered sphere still throw shadows into it.
constexpr float kCasterReach = 60.0f;
constexpr std::uint32_t kSurfaceSeed = 1;

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// The unit shape's lowest point (see buildShape).
float shapeBottom(MeshRenderer::Shape shape) {
    switch (shape) {
        case MeshRenderer::Shape::Capsule:
            return -1.0f;
        case MeshRenderer::Shape::Plane:
            return 0.0f;
        default:
            return -0.5f;
    }
}

}  // namespace

// A tagged object whose cameras are all inactive does not end the search: it goes on to the other
// tagged objects and then to every camera.
Camera* viewCamera(const Engine& engine) {
    for (SceneObject* o : engine.findObjectsWithTag("MainCamera")) {
        for (Camera* c : o->getComponents<Camera>())
            if (c->isActiveAndEnabled()) return c;
    }
    for (Camera* c : engine.findComponents<Camera>())
        if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

// Frees GL objects, so the context must still be current here unless release was called earlier,
// which makes this second call do nothing.
SceneRenderer::~SceneRenderer() {
    release();
}

bool SceneRenderer::init(std::string& error) {
    // Lets init be called again without leaking the objects of the previous call.
    release();
    // Set before anything is created, so a failure at any later step still lets release free what
    // was made. ready_ is set only at the end, which keeps render from using a half-built
    // renderer.
    allocated_ = true;
    if (!mesh_.build("mesh", shaders::kMeshVertex, shaders::kMeshFragment, error)) return false;
    if (!sky_.build("sky", shaders::kSkyVertex, shaders::kSkyFragment, error)) return false;
    if (!colour_.build("effects", shaders::kColourVertex, shaders::kColourFragment, error))
        return false;
    if (!depth_.build("shadow depth", shaders::kDepthVertex, shaders::kDepthFragment, error))
        return false;
    for (int q = 0; q < 2; ++q) {
        // GLSL wants #version ahead of all other code, so it is put in front here together with
        // TAPS, which is 1 for medium and 4 for high. One pair of sources thus gives both
        // programs.
        const std::string head =
            "#version 330 core\n#define TAPS " + std::to_string(kShadows[q].taps) + "\n";
        const std::string vs = head + shaders::kLitVertex, fs = head + shaders::kLitFragment;
        if (!lit_[q].build(q ? "lit high" : "lit medium", vs.c_str(), fs.c_str(), error))
            return false;
    }
    prepareSurfaces();
    for (int m = 0; m < kMeshCount; ++m)
        prepareShape(m);

    GlApi& g = gl();
    prepareSky();
    // The vertex array remembers which buffer each attribute reads, so the layout is set once
    // here. The buffer stays empty until drawEffectStrips fills it, anew for each draw.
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
    // Starts with medium's size, matching the default quality. render builds the maps again when
    // the chosen quality needs another size.
    if (!prepareShadowMap(kShadows[0].mapSize, error)) return false;
    if (std::string e = glErrors(); !e.empty()) {
        error = "setting up the shadow map: " + e;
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
            // The four corners go round the cell, and both triangles share the diagonal from q[0]
            // to q[2]. Corner (0, 0) lies at (-1, -1) and corner (16, 24) at (1, 1), and 16 * 24
            // cells of 6 vertices make 2304.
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

// Builds the buffers for one mesh index. drawLists uses the same index for its instance lists, so
// shapes_, meshShape and the batches must agree on the numbering.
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

    // The element buffer binding is stored in the vertex array, so this must happen while b.vao is
    // bound. Drawing then needs only the vertex array. Indices are 16 bits wide, which limits a
    // mesh to 65536 vertices.
    g.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indices);
    g.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint16_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);

    g.BindBuffer(GL_ARRAY_BUFFER, b.instances);
    // An attribute holds at most four floats, so the first 16 floats of an Instance are spread
    // over locations 2 to 5; for a = 3 the offset is 48 bytes. They must stay packed at the front
    // of the struct. The divisor of 1 moves on once per instance instead of once per vertex.
    for (GLuint a = 0; a < 4; ++a) {
        g.EnableVertexAttribArray(2 + a);
        g.VertexAttribPointer(2 + a, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(a * 4 * sizeof(float)));
        g.VertexAttribDivisor(2 + a, 1);
    }
    g.BindVertexArray(0);
}

// Every surface's texture as one layer of an array, with its mips: one binding for the
// whole world.
void SceneRenderer::prepareSurfaces() {
    GlApi& g = gl();
    g.GenTextures(1, &surfaces_);
    g.BindTexture(GL_TEXTURE_2D_ARRAY, surfaces_);
    constexpr int kLayers = MeshRenderer::kSurfaceCount;
    std::vector<SurfaceTexture> textures;
    for (int s = 0; s < kLayers; ++s)
        textures.push_back(makeSurfaceTexture(static_cast<MeshRenderer::Surface>(s), kSurfaceSeed));
    // The first texture sets the size and level count for all layers, so every surface must come
    // with the same ones.
    const int size = textures.front().size;
    const auto levels = static_cast<int>(textures.front().levels.size());
    // Each pass joins one mip level of all surfaces, layer after layer, as TexImage3D expects. A
    // size of 256 would give sides of 256, 128, 64 and so on, and each layer must hold side * side
    // * 4 bytes.
    for (int level = 0, side = size; level < levels; ++level, side /= 2) {
        std::vector<std::uint8_t> all;
        for (const SurfaceTexture& t : textures)
            all.insert(all.end(), t.levels[static_cast<std::size_t>(level)].begin(),
                       t.levels[static_cast<std::size_t>(level)].end());
        g.TexImage3D(GL_TEXTURE_2D_ARRAY, level, GL_RGBA8, side, side, kLayers, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, all.data());
    }
    // The default maximum level is far higher than what is uploaded. Without this limit a chain
    // that stops before 1 x 1 would leave the texture incomplete.
    g.TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAX_LEVEL, levels - 1);
    g.TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    g.TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    g.TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
    g.TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
    g.BindTexture(GL_TEXTURE_2D_ARRAY, 0);
}

// Replaces both maps and their framebuffers, whether on the first call or after a change of size.
// GL ignores the name 0 in a delete, so nothing needs to exist beforehand. It changes the
// viewport, which the caller has to set again before drawing the scene.
bool SceneRenderer::prepareShadowMap(int size, std::string& error) {
    GlApi& g = gl();
    g.DeleteFramebuffers(2, shadowFbo_);
    g.DeleteTextures(2, shadowMap_);
    g.GenTextures(2, shadowMap_);
    g.GenFramebuffers(2, shadowFbo_);
    for (int i = 0; i < 2; ++i) {
        g.BindTexture(GL_TEXTURE_2D, shadowMap_[i]);
        g.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        // Linear compare: the driver blends four depth tests per tap.
        g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Sampling now returns the result of a depth test instead of the depth itself: a point
        // passes when its own depth is less than or equal to the stored one, which means nothing
        // nearer the sun covers it.
        g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        g.BindFramebuffer(GL_FRAMEBUFFER, shadowFbo_[i]);
        g.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_[i],
                               0);
        // There is no colour attachment, so drawing and reading colour must be turned off for the
        // framebuffer to count as complete.
        g.DrawBuffer(GL_NONE);
        g.ReadBuffer(GL_NONE);
        const GLenum status = g.CheckFramebufferStatus(GL_FRAMEBUFFER);
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            g.BindFramebuffer(GL_FRAMEBUFFER, 0);
            error = "the shadow map's framebuffer is incomplete";
            return false;
        }
        // Nothing in shadow until a map is drawn.
        g.Viewport(0, 0, size, size);
        // A clear obeys the depth mask, so with the mask off the new map would keep undefined
        // contents.
        g.DepthMask(GL_TRUE);
        g.Clear(GL_DEPTH_BUFFER_BIT);
        // The old fit described a map that has just been deleted.
        mapFit_[i] = ShadowFit{};
    }
    g.BindTexture(GL_TEXTURE_2D, 0);
    g.BindFramebuffer(GL_FRAMEBUFFER, 0);
    shadowSize_ = size;
    return true;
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
        // Zeroed names keep a later release or init from touching the freed objects.
        b = {};
    }
    if (skyVao_) g.DeleteVertexArrays(1, &skyVao_);
    if (skyBuffer_) g.DeleteBuffers(1, &skyBuffer_);
    skyBuffer_ = 0;
    if (stripVao_) g.DeleteVertexArrays(1, &stripVao_);
    if (stripBuffer_) g.DeleteBuffers(1, &stripBuffer_);
    skyVao_ = stripVao_ = stripBuffer_ = 0;
    g.DeleteFramebuffers(2, shadowFbo_);
    g.DeleteTextures(2, shadowMap_);
    if (surfaces_) g.DeleteTextures(1, &surfaces_);
    shadowFbo_[0] = shadowFbo_[1] = shadowMap_[0] = shadowMap_[1] = surfaces_ = 0;
    shadowSize_ = 0;
    mesh_.release();
    sky_.release();
    colour_.release();
    depth_.release();
    for (ShaderProgram& p : lit_)
        p.release();
    ready_ = false;
}

SceneRenderer::Lighting SceneRenderer::lighting(const Engine& engine) const {
    // Without a sun the scene still gets a late-morning light rather than going black.
    Lighting l{Vec3{0.35f, -0.8f, 0.5f}.normalized(), {1, 1, 1}, rgb(Light().ambient)};
    // The first active light decides everything and the rest are ignored. Intensity scales its
    // colour but not its ambient part. A light with no usable forward vector keeps the default
    // direction, since a zero vector cannot be normalised.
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

// A size of zero is turned away before the aspect ratio divides by the height. On such an early
// return, view_ and the draw count keep the values of the last frame drawn.
void SceneRenderer::render(Engine& engine, int width, int height) {
    if (!ready_ || width <= 0 || height <= 0) return;
    GlApi& g = gl();
    drawCalls_ = 0;
    const float aspect = static_cast<float>(width) / static_cast<float>(height);

    Camera* camera = viewCamera(engine);
    Camera fallback;  // its defaults give the look of a scene without a camera
    const Camera& look = camera ? *camera : fallback;
    if (camera) {
        // Written back to the camera itself, so anything else that reads its aspect sees that of
        // the current window.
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
    // A clear leaves depth untouched while the mask is off, so the mask is switched on first.
    g.DepthMask(GL_TRUE);
    g.ClearColor(sky.skyHorizon.r, sky.skyHorizon.g, sky.skyHorizon.b, 1);
    g.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!camera) {
        drawSky(sky, light);
        return;
    }

    const auto started = std::chrono::steady_clock::now();
    const bool shaded = quality_ != Quality::Low;
    const ShadowSettings& shadows = kShadows[quality_ == Quality::High ? 1 : 0];
    // Fitted on every shaded frame, but kept only when a map is drawn in that frame.
    ShadowFit nextFit;
    if (shaded) {
        nextFit =
            fitShadow(view_, light.direction, shadows.distance, shadows.mapSize, kCasterReach);
        // Only the matrix of the sun's view is filled in. Collecting with both views provides the
        // shadow batch that drawShadowMap draws, alongside the batches for the camera.
        CameraView sun;
        sun.viewProjection = nextFit.viewProjection;
        batches_.collect(engine, view_, sun);
    } else {
        batches_.collect(engine, view_);
    }
    if (auto* fx = engine.findService<Effects>())
        effects_.build(fx->active(), view_);
    else
        effects_.build({}, view_);
    // Has to run before the lit program's uniforms are set, because setLitUniforms reads the flash
    // fields.
    findFlash(engine);
    // Assigned before updateLasting, which hands strips_ and batches_.world on to lasting_.build;
    // assigning later would throw away whatever that adds.
    strips_.assign(effects_.triangles().begin(), effects_.triangles().end());
    if (shaded) updateLasting(engine, *camera);
    // The clock stops before the shadow and scene passes are submitted, so their cost is not
    // counted.
    cpuMs_ = millisecondsSince(started);

    ShaderProgram* lit = shaded ? &lit_[quality_ == Quality::High ? 1 : 0] : nullptr;
    if (shaded) {
        std::string error;
        if (shadowSize_ != shadows.mapSize && !prepareShadowMap(shadows.mapSize, error)) {
            // The change lasts: later frames stay at Low until setQuality is called again, so the
            // failed set-up is not tried on every frame.
            quality_ = Quality::Low;  // a driver without room for the map keeps the flat look
            lit = nullptr;
        } else {
            // Shade with the newest map of an earlier frame; draw the other one when due.
            sampledMap_ = drawnMap_;
            // The sampled index is taken before the drawn one flips, so a frame never shades with
            // the map it is drawing. At medium, counts 0, 2 and 4 draw: count 0 samples map 0 and
            // draws map 1, counts 1 and 2 sample map 1 while count 2 draws map 0, and so on. At
            // high every frame draws and shades with the map of the frame before.
            if (shadowFrame_++ % static_cast<unsigned>(shadows.every) == 0) {
                drawnMap_ = 1 - sampledMap_;
                mapFit_[drawnMap_] = nextFit;
                drawShadowMap(nextFit);
            }
            // Shading must use the matrix its map was drawn with. Using nextFit instead would make
            // shadows slide as the view moves, since the sampled map comes from an earlier frame.
            shadowFit_ = mapFit_[sampledMap_];
            // drawShadowMap leaves the viewport at the map's size.
            g.Viewport(0, 0, width, height);
        }
    }
    ShaderProgram& world = lit ? *lit : mesh_;

    g.Enable(GL_DEPTH_TEST);
    g.DepthFunc(GL_LEQUAL);
    g.Enable(GL_CULL_FACE);
    g.CullFace(GL_BACK);
    g.FrontFace(kFrontFacesClockwise ? GL_CW : GL_CCW);
    g.Disable(GL_BLEND);

    // Used for the world and again for the view model, which needs a different projection and fog.
    // It also makes the program current, as the uniform calls require.
    auto useWorld = [&](const CameraView& v, const Look& l) {
        world.use();
        if (lit)
            setLitUniforms(*lit, v, l, light, shadowFit_);
        else
            setMeshUniforms(mesh_, v, l, light);
    };
    useWorld(view_, sky);
    // Opaque shapes go first and write depth, so the sky after them fills only uncovered pixels,
    // and translucent shapes then blend over both.
    drawLists(batches_.world, false, lit);
    drawSky(sky, light);
    // The sky switched programs. Uniforms stay with their program, so making it current again is
    // enough and none has to be set a second time.
    world.use();
    g.Enable(GL_BLEND);
    g.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Translucent shapes are still tested against the opaque ones but leave no depth, so they
    // cannot cut holes in one another.
    g.DepthMask(GL_FALSE);
    drawLists(batches_.world, true, lit);
    mesh_.use();
    // Effect spheres use the flat program at every quality. At medium and high its uniforms have
    // not been set in this frame, so they are set here.
    setMeshUniforms(mesh_, view_, sky, light);
    drawLists(effects_.spheres(), true);
    drawEffectStrips(sky, strips_);

    if (batches_.viewModel.instances() > 0) {
        // Same eye, rotation and field of view as the world; only the near and far planes differ.
        // Depth values from the two projections cannot be compared, which is one more reason for
        // the clear below.
        const CameraView near = makeView(view_.position, view_.rotation, view_.fovY, aspect,
                                         kViewModelNear, kViewModelFar);
        // The translucent pass left the mask off, and the clear needs it on. With the depth gone,
        // nothing in the world can cover the weapon.
        g.DepthMask(GL_TRUE);
        g.Clear(GL_DEPTH_BUFFER_BIT);
        g.Disable(GL_BLEND);
        Look clearAir = sky;
        // Fog beginning a million units away never reaches anything inside the view model's far
        // plane of 20.
        clearAir.fogStart = clearAir.fogEnd = 1e6f;
        useWorld(near, clearAir);
        drawLists(batches_.viewModel, false, lit);
        g.Enable(GL_BLEND);
        g.DepthMask(GL_FALSE);
        drawLists(batches_.viewModel, true, lit);
    }

    // Undoes the state set above for whatever draws next. Unit 1 is cleared before unit 0 so that
    // unit 0 is the active one at the end.
    g.DepthMask(GL_TRUE);
    g.Disable(GL_DEPTH_TEST);
    g.Disable(GL_CULL_FACE);
    g.Disable(GL_BLEND);
    g.BindVertexArray(0);
    g.UseProgram(0);
    g.ActiveTexture(GL_TEXTURE1);
    g.BindTexture(GL_TEXTURE_2D, 0);
    g.ActiveTexture(GL_TEXTURE0);
    g.BindTexture(GL_TEXTURE_2D_ARRAY, 0);
}

// The casters' back faces, seen from the sun: a lit face is then never compared with its own
// depth (no acne), and a slope offset settles the edges without lifting shadows off the
// ground.
void SceneRenderer::drawShadowMap(const ShadowFit& fit) {
    GlApi& g = gl();
    // render has already pointed drawnMap_ at the map to be redrawn and stored the same fit for
    // it.
    g.BindFramebuffer(GL_FRAMEBUFFER, shadowFbo_[drawnMap_]);
    g.Viewport(0, 0, shadowSize_, shadowSize_);
    g.DepthMask(GL_TRUE);
    g.Clear(GL_DEPTH_BUFFER_BIT);
    g.Enable(GL_DEPTH_TEST);
    g.DepthFunc(GL_LEQUAL);
    g.Enable(GL_CULL_FACE);
    g.CullFace(GL_FRONT);
    g.Enable(GL_POLYGON_OFFSET_FILL);
    g.PolygonOffset(1.5f, 2.0f);
    depth_.use();
    g.UniformMatrix4fv(depth_.uniform("uViewProjection"), 1, GL_FALSE, fit.viewProjection.m);
    // No lit program is passed, as the depth program needs no contact shade. drawLists switches
    // culling off for planes, so they cast shadows whichever way they face.
    drawLists(batches_.shadow, false);
    g.Disable(GL_POLYGON_OFFSET_FILL);
    // Back to culling back faces, and the offset is off again, so neither affects the camera's
    // passes.
    g.CullFace(GL_BACK);
    g.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

void SceneRenderer::setLitUniforms(ShaderProgram& p, const CameraView& view, const Look& look,
                                   const Lighting& light, const ShadowFit& fit) {
    GlApi& g = gl();
    // Depth is mapped along with x and y, since the map stores it as 0 to 1: a clip value of -1
    // becomes 0, 0 becomes 0.5 and 1 stays 1.
    Mat4 toTexture;  // clip -1..1 to texture 0..1
    for (int r = 0; r < 3; ++r) {
        toTexture.at(r, r) = 0.5f;
        toTexture.at(r, 3) = 0.5f;
    }
    const Mat4 shadow = toTexture * fit.viewProjection;
    g.UniformMatrix4fv(p.uniform("uShadowMatrix"), 1, GL_FALSE, shadow.m);
    // Scales with the fit's texel, so a coarser map gets a larger offset.
    g.Uniform1f(p.uniform("uShadowOffset"), fit.texel * 1.5f);
    g.Uniform1f(p.uniform("uShadowTexel"), 1.0f / static_cast<float>(std::max(shadowSize_, 1)));
    setMeshUniforms(p, view, look, light);
    g.Uniform4f(p.uniform("uFlash"), flashPosition_.x, flashPosition_.y, flashPosition_.z,
                flashReach_);
    uniform3(p, "uFlashColour", flashColour_);
    // Sent as reciprocals: a tile of 2 becomes 0.5.
    float tiles[MeshRenderer::kSurfaceCount];
    for (int s = 0; s < MeshRenderer::kSurfaceCount; ++s)
        tiles[s] = 1.0f / surfaceTile(static_cast<MeshRenderer::Surface>(s));
    // An array uniform is looked up by its first element, and the call fills all the entries from
    // there.
    g.Uniform1fv(p.uniform("uTile[0]"), MeshRenderer::kSurfaceCount, tiles);
    // A sampler uniform holds a texture unit number. The two samplers differ in type, and GL
    // refuses to draw when samplers of different types share a unit, so they get 0 and 1.
    g.Uniform1i(p.uniform("uSurfaces"), 0);
    g.Uniform1i(p.uniform("uShadowMap"), 1);
    g.ActiveTexture(GL_TEXTURE0);
    g.BindTexture(GL_TEXTURE_2D_ARRAY, surfaces_);
    g.ActiveTexture(GL_TEXTURE1);
    g.BindTexture(GL_TEXTURE_2D, shadowMap_[sampledMap_]);
    g.ActiveTexture(GL_TEXTURE0);
}

// The freshest shot or blast lights what is round it for as long as its flash lasts.
void SceneRenderer::findFlash(const Engine& engine) {
    // Cleared on every frame, so a flash that has ended does not go on with its old reach.
    flashReach_ = 0;
    const auto* fx = engine.findService<Effects>();
    if (!fx) return;
    float best = 0;
    for (const Effects::Effect& e : fx->active()) {
        const bool blast = e.kind == Effects::Kind::Explosion;
        if (!blast && e.kind != Effects::Kind::MuzzleFlash) continue;
        // Falls from 1 to 0 over the effect's life. A lifetime of zero gives 0, which the
        // comparison below skips.
        const float fade = e.lifetime > 0 ? 1.0f - clamp01(e.age / e.lifetime) : 0.0f;
        // Only the strongest flash is kept, and a tie goes to the earlier one. A blast halfway
        // through its life scores 0.5 * 2 = 1, so a fresh muzzle flash of the player's, at 1.5,
        // wins over it.
        const float strength = fade * (blast ? 2.0f : 1.0f) * (e.byPlayer ? 1.5f : 1.0f);
        if (strength <= best) continue;
        best = strength;
        flashPosition_ = e.start;
        flashReach_ = blast ? 14.0f : 7.0f;
        // Green and blue are lowered to warm the light. A white blast at half fade gives about
        // (0.8, 0.68, 0.48).
        flashColour_ = Vec3{e.colour.r, e.colour.g * 0.85f, e.colour.b * 0.6f} *
                       (fade * (blast ? 1.6f : 0.9f));
    }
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
    // Half the width and height of the view at distance 1, from a field of view in degrees. With
    // 90 degrees and an aspect of 2 this is (2, 1).
    const float tanHalf = std::tan(view_.fovY * 0.5f * kDegToRad);
    g.Uniform2f(sky_.uniform("uTanHalf"), tanHalf * view_.aspect, tanHalf);
    uniform3(sky_, "uSkyTop", rgb(look.skyTop));
    uniform3(sky_, "uSkyHorizon", rgb(look.skyHorizon));
    uniform3(sky_, "uFogColour", rgb(look.fogColour));
    // The light's direction points away from the sun, so it is negated to point towards it.
    uniform3(sky_, "uSunDirection", -light.direction);
    uniform3(sky_, "uSunColour", light.colour);
    g.BindVertexArray(skyVao_);
    g.DrawArrays(GL_TRIANGLES, 0, skyVertices_);
    // Depth writes and culling come back on for the caller; blending stays off.
    g.DepthMask(GL_TRUE);
    g.Enable(GL_CULL_FACE);
    ++drawCalls_;
}

void SceneRenderer::setMeshUniforms(ShaderProgram& p, const CameraView& view, const Look& look,
                                    const Lighting& light) {
    GlApi& g = gl();
    g.UniformMatrix4fv(p.uniform("uViewProjection"), 1, GL_FALSE, view.viewProjection.m);
    uniform3(p, "uLightDirection", light.direction);
    uniform3(p, "uLightColour", light.colour);
    uniform3(p, "uAmbient", light.ambient);
    uniform3(p, "uSkyColour", rgb(look.skyTop));
    uniform3(p, "uCameraPosition", view.position);
    uniform3(p, "uFogColour", rgb(look.fogColour));
    g.Uniform2f(p.uniform("uFog"), look.fogStart, look.fogEnd);
}

// The program must already be current with its uniforms set, and the caller chooses blending and
// depth writes. Each non-empty list costs one draw call however many instances it has.
void SceneRenderer::drawLists(const ShapeLists& lists, bool translucent, ShaderProgram* lit) {
    GlApi& g = gl();
    const auto& byShape = translucent ? lists.translucent : lists.opaque;
    for (int s = 0; s < kMeshCount; ++s) {
        const auto& instances = byShape[static_cast<std::size_t>(s)];
        if (instances.empty()) continue;
        if (lit) g.Uniform1f(lit->uniform("uShapeBottom"), shapeBottom(meshShape(s)));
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
        // Switched on without checking the earlier state, so callers must expect culling to be
        // enabled afterwards.
        if (plane) g.Enable(GL_CULL_FACE);
        ++drawCalls_;
    }
}

void SceneRenderer::updateLasting(Engine& engine, Camera& camera) {
    // Runs only when shading is on, so at Low the marks are neither updated nor drawn. A different
    // camera drops them all before the update.
    if (lastCamera_.get() != &camera) {
        lasting_.clear();
        lastCamera_ = &camera;
    }
    if (auto* fx = engine.findService<Effects>())
        lasting_.update(*fx, engine.clock().deltaTime, view_, engine.findService<PhysicsWorld>());
    // Outside the service check, so existing marks are still built when there is no Effects
    // service.
    lasting_.build(view_, strips_, batches_.world);
}

// Expects three vertices per triangle, and relies on render having turned blending on and depth
// writes off.
void SceneRenderer::drawEffectStrips(const Look& look, const std::vector<ColourVertex>& tris) {
    if (tris.empty()) return;
    GlApi& g = gl();
    // Strips can face either way, so neither side may be culled.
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
    // Leaves the flat program current; the view model pass selects its own program through
    // useWorld.
    mesh_.use();
    ++drawCalls_;
}

}  // namespace sl::desktop
