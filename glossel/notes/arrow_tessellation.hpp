// The arrow's solid forms as one walk each (hidden): the cone head, the
// cylinder shaft and the pushpin ball, emitted strip by strip into a sink,
// so that drawing (arrow_drawing.cpp) and primitive generation
// (arrow_primitives.cpp) produce the same vertices and normals.  Defines
// walkConeHead, walkCylShaft and walkSphereTail; the shared buffers grow in
// arrow_tessellation.cpp.
//
// A sink has begin(Form), normal(const SbVec3f &), vertex(const SbVec3f &)
// and end(): each vertex takes the last normal given.
#ifndef GLOSSEL_NOTES_ARROW_TESSELLATION_HPP
#define GLOSSEL_NOTES_ARROW_TESSELLATION_HPP

#include <Inventor/SbLinear.h>

#include "glossel/notes/NkArrow.h"

namespace glossel_notes {
namespace arrow_forms {

enum Form { STRIP, FAN };

struct Dims {
  float length, headLength, headRadius, shaftRadius, tailDiameter;
};

inline Dims dimsOf(const NkArrow &a) {
  return Dims{a.length.getValue(), a.headLength.getValue(), a.headRadius.getValue(),
              a.shaftRadius.getValue(), a.tailDiameter.getValue()};
}

// The part set drawn and picked: all parts when parts is flagged ignored.
inline unsigned effectiveParts(const NkArrow &a) {
  return a.parts.isIgnored() ? 7u : a.parts.getValue();
}

// Makes the shared ring and normal buffers at least n long (exactly n
// when they grow); they never shrink.
SbVec2f *ringBuffer(int n);
SbVec3f *normalBuffer(int n);

// Ring point i of n: (sin t, -cos t), t stepped by 2 pi / n in single
// precision.
void fillRing(SbVec2f *ring, int n);

// The cone head: one strip per section from the tip up to headLength,
// then the base disk as a fan.  norms holds the sides' normals.
template <class Sink>
void walkConeHead(const Dims &d, int sides, int sections, const SbVec2f *ring,
                  const SbVec3f *norms, Sink &sink) {
  const float dy = d.headLength / static_cast<float>(sections);
  const float dr = d.headRadius / static_cast<float>(sections);
  float y0 = 0.0f, r0 = 0.0f;
  for (int s = 0; s < sections; ++s) {
    const float y1 = y0 + dy, r1 = r0 + dr;
    sink.begin(STRIP);
    for (int i = 0; i <= sides; ++i) {
      const int k = i < sides ? i : 0;
      const SbVec2f &p = ring[k];
      sink.normal(norms[k]);
      sink.vertex(SbVec3f(r0 * p[0], y0, r0 * p[1]));
      sink.vertex(SbVec3f(r1 * p[0], y1, r1 * p[1]));
    }
    sink.end();
    y0 = y1;
    r0 = r1;
  }
  const float r = d.headRadius, y = d.headLength;
  sink.begin(FAN);
  sink.normal(SbVec3f(0.0f, 1.0f, 0.0f));
  sink.vertex(SbVec3f(0.0f, y, 0.0f));
  for (int i = sides - 1; i >= 0; --i) sink.vertex(SbVec3f(r * ring[i][0], y, r * ring[i][1]));
  sink.vertex(SbVec3f(r * ring[sides - 1][0], y, r * ring[sides - 1][1]));
  sink.end();
}

// The shaft: strips from the far end down to the head's base, normals the
// radial vectors (of length shaftRadius), then the far-end disk.
template <class Sink>
void walkCylShaft(const Dims &d, int sides, int sections, const SbVec2f *ring, Sink &sink) {
  const float r = d.shaftRadius;
  const float dy = (d.headLength - d.length) / static_cast<float>(sections);
  float y0 = d.length;
  for (int s = 0; s < sections; ++s) {
    const float y1 = y0 + dy;
    sink.begin(STRIP);
    for (int i = 0; i <= sides; ++i) {
      const SbVec2f &p = ring[i < sides ? i : 0];
      const float x = r * p[0], z = r * p[1];
      sink.normal(SbVec3f(x, 0.0f, z));
      sink.vertex(SbVec3f(x, y1, z));
      sink.vertex(SbVec3f(x, y0, z));
    }
    sink.end();
    y0 = y1;
  }
  const float y = d.length;
  sink.begin(FAN);
  sink.normal(SbVec3f(0.0f, 1.0f, 0.0f));
  sink.vertex(SbVec3f(0.0f, y, 0.0f));
  for (int i = sides - 1; i >= 0; --i) sink.vertex(SbVec3f(r * ring[i][0], y, r * ring[i][1]));
  sink.vertex(SbVec3f(r * ring[sides - 1][0], y, r * ring[sides - 1][1]));
  sink.end();
}

// One point of the ball: the direction v normalised as the normal, drawn
// at q + r v.
template <class Sink>
inline void spherePoint(SbVec3f v, const SbVec3f &q, float r, Sink &sink) {
  v.normalize();
  sink.normal(v);
  sink.vertex(q + r * v);
}

// The pushpin ball: each octant of an octahedron subdivided depth times
// and pushed onto the sphere of radius tailDiameter / 2 whose top touches
// y = length; 8 depth^2 triangles, counter-clockwise seen from outside.
template <class Sink>
void walkSphereTail(const Dims &d, int depth, Sink &sink) {
  const float r = d.tailDiameter / 2.0f;
  const SbVec3f q(0.0f, d.length - r, 0.0f);
  const float fd = static_cast<float>(depth);
  for (int o = 0; o < 8; ++o) {
    const float sx = (o & 1) ? -1.0f : 1.0f;
    const float sy = (o & 2) ? -1.0f : 1.0f;
    const float sz = (o & 4) ? -1.0f : 1.0f;
    const bool positive = sx * sy * sz > 0.0f;
    for (int i = 0; i <= depth - 2; ++i) {
      const float t0 = static_cast<float>(i) / fd, t1 = static_cast<float>(i + 1) / fd;
      const float a0 = 1.0f - t0, a1 = 1.0f - t1;
      const int n = depth - i;
      const float fn = static_cast<float>(n), fn1 = static_cast<float>(n - 1);
      sink.begin(STRIP);
      for (int j = 0; j < n; ++j) {
        const int kl = positive ? n - j : j;
        const float ul = a0 * static_cast<float>(kl) / fn;
        spherePoint(SbVec3f(sx * ul, sy * t0, sz * (a0 - ul)), q, r, sink);
        const int ku = positive ? n - 1 - j : j;
        const float uu = a1 * static_cast<float>(ku) / fn1;
        spherePoint(SbVec3f(sx * uu, sy * t1, sz * (a1 - uu)), q, r, sink);
      }
      const int kl = positive ? 0 : n;
      const float ul = a0 * static_cast<float>(kl) / fn;
      spherePoint(SbVec3f(sx * ul, sy * t0, sz * (a0 - ul)), q, r, sink);
      sink.end();
    }
    const float t = (fd - 1.0f) / fd, a = 1.0f - t;
    const SbVec3f first(0.0f, sy * t, sz * a), second(sx * a, sy * t, 0.0f);
    sink.begin(STRIP);
    spherePoint(positive ? first : second, q, r, sink);
    spherePoint(positive ? second : first, q, r, sink);
    spherePoint(SbVec3f(0.0f, sy, 0.0f), q, r, sink);
    sink.end();
  }
}

}  // namespace arrow_forms
}  // namespace glossel_notes

#endif
