/*
 * Builds the unit meshes that instances are scaled from. buildShape picks a generator and its
 * facet counts; each generator feeds vertices and triangles to its own MeshBuilder, then takes the
 * finished mesh out. Winding is settled in one place, from the vertex normals, so the generators
 * only have to supply outward normals and list a quad's corners in order round its edge.
 */
#include "platform/desktop/shape_mesh.h"

#include <cmath>
#include <numbers>

namespace sl::desktop {
namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// Indices are 16 bits wide, which caps a mesh at 65,536 vertices. The largest here, the near
// capsule, has 10 rings of 13, or 130.
class MeshBuilder {
public:
    std::uint16_t vertex(Vec3 p, Vec3 n) {
        mesh_.vertices.push_back({p, n.normalized()});
        return static_cast<std::uint16_t>(mesh_.vertices.size() - 1);
    }
    // Keeps the outward winding whatever order the caller listed the corners in; slivers at
    // the poles are dropped.
    void triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
        const auto& v = mesh_.vertices;
        // The length of this cross product is twice the triangle's area, and its direction tells
        // the winding. Corners that coincide make it almost zero, as in a pole ring, where every
        // vertex shares one position.
        const Vec3 face = cross(v[b].position - v[a].position, v[c].position - v[a].position);
        if (face.sqrLength() < 1e-12f) return;
        const Vec3 outward = v[a].normal + v[b].normal + v[c].normal;
        // Swapping two corners reverses the cross product. The normals' sum serves as the outward
        // direction, so a vertex given an inward normal would turn its triangles inside out.
        if (dot(face, outward) < 0) std::swap(b, c);
        mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }
    // The corners must follow one another round the edge, since the split runs along the diagonal
    // from a to c.
    void quad(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
        triangle(a, b, c);
        triangle(a, c, d);
    }
    MeshData take() { return std::move(mesh_); }

private:
    MeshData mesh_;
};

// Expects unit axes at right angles. Each face gets four vertices of its own, because a corner
// shared between faces could hold only one normal and the edges would shade as if rounded.
void boxFace(MeshBuilder& m, Vec3 normal, Vec3 u, Vec3 v) {
    const Vec3 c = normal * 0.5f;
    const auto a = m.vertex(c - u * 0.5f - v * 0.5f, normal);
    const auto b = m.vertex(c + u * 0.5f - v * 0.5f, normal);
    const auto d = m.vertex(c + u * 0.5f + v * 0.5f, normal);
    const auto e = m.vertex(c - u * 0.5f + v * 0.5f, normal);
    m.quad(a, b, d, e);
}

MeshData box() {
    MeshBuilder m;
    boxFace(m, Vec3::right(), Vec3::forward(), Vec3::up());
    boxFace(m, Vec3::left(), Vec3::forward(), Vec3::up());
    boxFace(m, Vec3::up(), Vec3::right(), Vec3::forward());
    boxFace(m, Vec3::down(), Vec3::right(), Vec3::forward());
    boxFace(m, Vec3::forward(), Vec3::right(), Vec3::up());
    boxFace(m, Vec3::back(), Vec3::right(), Vec3::up());
    return m.take();
}

MeshData plane() {
    MeshBuilder m;
    boxFace(m, Vec3::up(), Vec3::right(), Vec3::forward());
    // The face sits on y = 0, not half a unit up like a box's top.
    MeshData d = m.take();
    for (auto& v : d.vertices)
        v.position.y = 0;
    return d;
}

// Rings of latitude from the top pole to the bottom one. A capsule is a sphere whose upper
// half is lifted and lower half lowered by `stretch`: the equator is made twice and the band
// between the two copies is the straight middle.
std::vector<std::uint16_t> latitude(MeshBuilder& m, float radius, float phi, float lift,
                                    int segments) {
    const float y = std::cos(phi), r = std::sin(phi);
    std::vector<std::uint16_t> ring;
    // The last vertex repeats the first one's position, so a ring holds segments + 1 vertices and
    // band needs no wrap-around. The lift moves the position only; the normal stays that of the
    // sphere.
    for (int j = 0; j <= segments; ++j) {
        const float theta = kTau * static_cast<float>(j) / segments;
        const Vec3 n{r * std::cos(theta), y, r * std::sin(theta)};
        ring.push_back(m.vertex(n * radius + Vec3{0, lift, 0}, n));
    }
    return ring;
}

// Both rings must have the same number of vertices, as they are joined index by index.
void band(MeshBuilder& m, const std::vector<std::uint16_t>& upper,
          const std::vector<std::uint16_t>& lower) {
    for (std::size_t j = 0; j + 1 < upper.size(); ++j)
        m.quad(upper[j], upper[j + 1], lower[j + 1], lower[j]);
}

MeshData roundShape(float radius, float stretch, int segments, int rings) {
    MeshBuilder m;
    std::vector<std::uint16_t> previous;
    for (int i = 0; i <= rings; ++i) {
        const float phi = std::numbers::pi_v<float> * static_cast<float>(i) / rings;
        // Only an even ring count has an equator: with 8 rings it is i = 4. A stretched shape
        // needs one, or its straight middle is never made. For the capsule, radius 0.5 and stretch
        // 0.5 put the poles at y = 1 and -1 and the two equators at 0.5 and -0.5.
        const bool equator = i * 2 == rings;
        const float lift = i * 2 <= rings ? stretch : -stretch;
        auto ring = latitude(m, radius, phi, lift, segments);
        if (!previous.empty()) band(m, previous, ring);
        if (equator && stretch > 0) {
            auto lowered = latitude(m, radius, phi, -stretch, segments);
            band(m, ring, lowered);
            // The next band must start from the lowered copy; from the upper one it would cover
            // the straight middle again.
            ring = std::move(lowered);
        }
        previous = std::move(ring);
    }
    return m.take();
}

MeshData cylinder(int segments) {
    MeshBuilder m;
    std::vector<std::uint16_t> top, bottom;
    for (int j = 0; j <= segments; ++j) {
        const float theta = kTau * static_cast<float>(j) / segments;
        const Vec3 n{std::cos(theta), 0, std::sin(theta)};
        top.push_back(m.vertex(n * 0.5f + Vec3{0, 0.5f, 0}, n));
        bottom.push_back(m.vertex(n * 0.5f - Vec3{0, 0.5f, 0}, n));
    }
    for (int j = 0; j < segments; ++j)
        m.quad(top[j], top[j + 1], bottom[j + 1], bottom[j]);
    // The caps get vertices of their own, since the side's normals point outward and a cap's point
    // straight up or down.
    for (float side : {1.0f, -1.0f}) {
        const Vec3 n{0, side, 0};
        const auto centre = m.vertex({0, side * 0.5f, 0}, n);
        std::vector<std::uint16_t> rim;
        for (int j = 0; j <= segments; ++j) {
            const float theta = kTau * static_cast<float>(j) / segments;
            rim.push_back(
                m.vertex({0.5f * std::cos(theta), side * 0.5f, 0.5f * std::sin(theta)}, n));
        }
        for (int j = 0; j < segments; ++j)
            m.triangle(centre, rim[j], rim[j + 1]);
    }
    return m.take();
}

}  // namespace

MeshData buildShape(MeshRenderer::Shape shape, Detail detail) {
    // Box and plane have no facets to save, so both details give them the same mesh.
    const bool near = detail == Detail::Near;
    switch (shape) {
        case MeshRenderer::Shape::Box:
            return box();
        case MeshRenderer::Shape::Sphere:
            return roundShape(0.5f, 0.0f, near ? 12 : 8, near ? 8 : 4);
        case MeshRenderer::Shape::Capsule:
            return roundShape(0.5f, 0.5f, near ? 12 : 8, near ? 8 : 4);
        case MeshRenderer::Shape::Cylinder:
            return cylinder(near ? 12 : 8);
        case MeshRenderer::Shape::Plane:
            return plane();
    }
    // Reached only by a value outside the cases above.
    return box();
}

}  // namespace sl::desktop
