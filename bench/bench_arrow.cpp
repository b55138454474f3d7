// The annotations' arrow shape (NkArrow) against the same scene built from
// Coin's own shapes: ray picks, and frames drawn with Mesa in a window of a
// private Xvfb.  1000 arrows on a 10 x 10 x 10 grid, each turned its own
// way, at object-space complexity 0.5; the peer scene puts an SoCone and
// an SoCylinder (solid arrows) or an SoSphere and a two-point SoLineSet
// (pushpins) where each arrow's parts are.  Render caching is off, so a
// frame draws every shape; picks skip the cells whose boxes a ray misses.
// One pick iteration is 10^5 rays.
#include <Inventor/SbViewportRegion.h>
#include <Inventor/SoDB.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/elements/SoGLCacheContextElement.h>
#include <Inventor/nodes/SoComplexity.h>
#include <Inventor/nodes/SoCone.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoCylinder.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoRotation.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSphere.h>
#include <Inventor/nodes/SoTranslation.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "glossel/notes/NkArrow.h"
#ifdef HAVE_SUITE_GL
#include <GL/gl.h>

#include "tests/support/gl_window.hpp"
#include "tests/support/xvfb_display.hpp"
#endif

namespace {

constexpr int kGrid = 10;  // kGrid^3 arrows
constexpr float kSpacing = 6.0f;

void init() {
  static bool done = false;
  if (done) return;
  done = true;
  SoDB::init();
  NkArrow::initClass();
}

SoSeparator *cell(int i) {
  SoSeparator *s = new SoSeparator;
  s->renderCaching = SoSeparator::OFF;
  // Each ray tests only the cells whose (cached) boxes it meets.
  s->pickCulling = SoSeparator::ON;
  s->boundingBoxCaching = SoSeparator::ON;
  SoTranslation *t = new SoTranslation;
  t->translation.setValue(kSpacing * static_cast<float>(i % kGrid),
                          kSpacing * static_cast<float>((i / kGrid) % kGrid),
                          -kSpacing * static_cast<float>(i / (kGrid * kGrid)));
  s->addChild(t);
  SoRotation *r = new SoRotation;
  r->rotation.setValue(SbVec3f(0.3f, 0.2f + 0.01f * static_cast<float>(i % 7), 1.0f),
                       0.4f * static_cast<float>(i % 11));
  s->addChild(r);
  return s;
}

// The scene: 1000 arrows of the type (0 solid, 2 pushpin), ours or
// Coin's shapes, under a camera that sees the whole grid.
SoSeparator *scene(int type, bool ours) {
  init();
  SoSeparator *root = new SoSeparator;
  root->ref();
  root->renderCaching = SoSeparator::OFF;
  SoPerspectiveCamera *cam = new SoPerspectiveCamera;
  const float mid = kSpacing * (kGrid - 1) / 2.0f;
  cam->position.setValue(mid, mid, 40.0f);
  cam->nearDistance = 1.0f;
  cam->farDistance = 200.0f;
  root->addChild(cam);
  root->addChild(new SoDirectionalLight);
  SoComplexity *cx = new SoComplexity;
  cx->value = 0.5f;
  root->addChild(cx);
  for (int i = 0; i < kGrid * kGrid * kGrid; ++i) {
    SoSeparator *s = cell(i);
    if (ours) {
      NkArrow *a = new NkArrow;
      a->setType(type);
      s->addChild(a);
    } else if (type == NkArrow::ARROW) {
      // Cone: apex at the origin, base at y = 1 (Coin's apex points +y).
      SoTranslation *t = new SoTranslation;
      t->translation.setValue(0.0f, 0.5f, 0.0f);
      s->addChild(t);
      SoRotation *flip = new SoRotation;
      flip->rotation.setValue(SbVec3f(1, 0, 0), static_cast<float>(M_PI));
      s->addChild(flip);
      SoCone *cone = new SoCone;
      cone->bottomRadius = 0.4f;
      cone->height = 1.0f;
      s->addChild(cone);
      SoTranslation *t2 = new SoTranslation;
      t2->translation.setValue(0.0f, -2.0f, 0.0f);  // flipped: y 2.5 in the arrow's frame
      s->addChild(t2);
      SoCylinder *cyl = new SoCylinder;
      cyl->radius = 0.13f;
      cyl->height = 3.0f;
      s->addChild(cyl);
    } else {
      SoCoordinate3 *c = new SoCoordinate3;
      c->point.set1Value(0, 0.0f, 0.0f, 0.0f);
      c->point.set1Value(1, 0.0f, 3.62f, 0.0f);
      s->addChild(c);
      s->addChild(new SoLineSet);
      SoTranslation *t = new SoTranslation;
      t->translation.setValue(0.0f, 3.8f, 0.0f);
      s->addChild(t);
      SoSphere *ball = new SoSphere;
      ball->radius = 0.2f;
      s->addChild(ball);
    }
    root->addChild(s);
  }
  return root;
}

const SbViewportRegion kViewport(512, 512);

// Rays from the camera through pseudo-random pixels, most of them near an
// arrow: the pixel of a random arrow's middle, jittered.
std::vector<SbVec2f> rays(int n) {
  std::vector<SbVec2f> out;
  uint32_t seed = 2024;
  for (int i = 0; i < n; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const float u = static_cast<float>(seed >> 8) / 16777216.0f;
    seed = seed * 1664525u + 1013904223u;
    const float v = static_cast<float>(seed >> 8) / 16777216.0f;
    out.emplace_back(0.1f + 0.8f * u, 0.1f + 0.8f * v);
  }
  return out;
}

void pickBench(benchmark::State &state, bool ours) {
  const int type = static_cast<int>(state.range(0));
  SoSeparator *root = scene(type, ours);
  const std::vector<SbVec2f> points = rays(100000);
  SoRayPickAction rp(kViewport);
  rp.setRadius(2.0f);
  long hits = 0;
  for (auto _ : state) {
    for (const SbVec2f &p : points) {
      rp.setNormalizedPoint(p);
      rp.apply(root);
      hits += rp.getPickedPoint() != nullptr;
    }
  }
  state.counters["rays/s"] =
      benchmark::Counter(static_cast<double>(points.size()), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["hit%"] = 100.0 * static_cast<double>(hits) /
                           (static_cast<double>(points.size()) * static_cast<double>(state.iterations()));
  root->unref();
}

void BM_pick_NkArrow(benchmark::State &state) { pickBench(state, true); }
void BM_pick_CoinShapes(benchmark::State &state) { pickBench(state, false); }
BENCHMARK(BM_pick_NkArrow)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_pick_CoinShapes)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

#ifdef HAVE_SUITE_GL
suite_test::XvfbDisplay *server = nullptr;

void drawBench(benchmark::State &state, bool ours) {
  if (!server) {
    server = new suite_test::XvfbDisplay();
    if (server->error().empty()) setenv("DISPLAY", server->display().c_str(), 1);
  }
  if (!server->error().empty()) {
    state.SkipWithError("no Xvfb");
    return;
  }
  suite_test::GlWindow window(512, 512);
  if (!window.error().empty()) {
    state.SkipWithError("no OpenGL window");
    return;
  }
  SoSeparator *root = scene(static_cast<int>(state.range(0)), ours);
  SoGLRenderAction action(kViewport);
  action.setCacheContext(SoGLCacheContextElement::getUniqueCacheContext());
  glEnable(GL_DEPTH_TEST);
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    action.apply(root);
    glFinish();
  }
  state.counters["frames/s"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
  root->unref();
}

void BM_draw_NkArrow(benchmark::State &state) { drawBench(state, true); }
void BM_draw_CoinShapes(benchmark::State &state) { drawBench(state, false); }
BENCHMARK(BM_draw_NkArrow)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_draw_CoinShapes)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();
