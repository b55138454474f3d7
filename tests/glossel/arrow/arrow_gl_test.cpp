// The arrow drawn with OpenGL under a private Xvfb: the strips it sends
// are the triangles it generates, each type draws only its forms, line
// forms are unlit in the clamped diffuse + emissive colour at width 2 and
// leave lighting, line width and the next shape's colour as they were, a
// lit shaft shades like an SoCylinder, an invisible arrow draws nothing.
#include <GL/gl.h>
#include <Inventor/SbViewportRegion.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/elements/SoGLCacheContextElement.h>
#include <Inventor/misc/SoContextHandler.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoComplexity.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoCylinder.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoLightModel.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTranslation.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "arrow_scene.hpp"
#include "gl_capture.hpp"
#include "glossel/notes/NkArrow.h"
#include "tests/support/gl_window.hpp"
#include "tests/support/xvfb_display.hpp"

namespace {

using glossel_arrow_test::CapturedPrimitive;

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  const unsigned char *at(int col, int row) const {
    return &rgb[(static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(col)) * 3];
  }
};

suite_test::XvfbDisplay *server = nullptr;

class ArrowGL : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    if (!server) {
      server = new suite_test::XvfbDisplay();
      if (server->error().empty()) setenv("DISPLAY", server->display().c_str(), 1);
    }
    glossel_arrow_test::initArrows();
  }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
  }
  void SetUp() override {
    if (!server->error().empty()) GTEST_SKIP() << "no Xvfb: " << server->error();
  }

  // Draws root into a size x size window cleared to black; with capture,
  // records the arrow's calls too.  False (and a failure) without OpenGL.
  bool render(SoNode *root, int size, Picture *pic,
              std::vector<CapturedPrimitive> *capture = nullptr) {
    suite_test::GlWindow window(size, size);
    if (!window.error().empty()) {
      ADD_FAILURE() << "no OpenGL window: " << window.error();
      return false;
    }
    const uint32_t context = SoGLCacheContextElement::getUniqueCacheContext();
    // Depth testing is the viewer's to turn on, as a viewer would.
    glEnable(GL_DEPTH_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SoGLRenderAction action(SbViewportRegion(static_cast<short>(size), static_cast<short>(size)));
    action.setCacheContext(context);
    if (capture) glossel_arrow_test::startCapture();
    action.apply(root);
    if (capture) *capture = glossel_arrow_test::stopCapture();
    if (pic) {
      pic->width = pic->height = size;
      pic->rgb = window.readPixels();
    }
    SoContextHandler::destructingContext(context);
    return true;
  }

  // Camera looking down -z at (cx, cy), height h; a directional light.
  static SoSeparator *scene(float cx, float cy, float h) {
    SoSeparator *root = new SoSeparator;
    root->ref();
    SoOrthographicCamera *cam = new SoOrthographicCamera;
    cam->position.setValue(cx, cy, 10.0f);
    cam->height = h;
    cam->nearDistance = 1.0f;
    cam->farDistance = 20.0f;
    root->addChild(cam);
    SoDirectionalLight *light = new SoDirectionalLight;
    light->direction.setValue(-0.6f, -0.3f, -1.0f);
    root->addChild(light);
    return root;
  }
};

// A triangle as its three corners (point, normal) in a fixed order, so
// that GL strips and fans and the callback's triangles compare as sets.
typedef std::array<float, 18> Tri;

Tri makeTri(const SbVec3f p[3], const SbVec3f n[3]) {
  std::array<std::array<float, 6>, 3> c;
  for (int i = 0; i < 3; ++i) c[i] = {p[i][0], p[i][1], p[i][2], n[i][0], n[i][1], n[i][2]};
  std::sort(c.begin(), c.end());
  Tri t;
  for (int i = 0; i < 3; ++i) std::copy(c[i].begin(), c[i].end(), t.begin() + 6 * i);
  return t;
}

std::vector<Tri> trianglesOfCapture(const std::vector<CapturedPrimitive> &prims) {
  std::vector<Tri> out;
  for (const CapturedPrimitive &pr : prims) {
    const auto &v = pr.vertices;
    for (size_t i = 2; i < v.size(); ++i) {
      size_t a, b, c = i;
      if (pr.mode == GL_TRIANGLE_STRIP) {
        a = i - 2;
        b = i - 1;
      } else if (pr.mode == GL_TRIANGLE_FAN) {
        a = 0;
        b = i - 1;
      } else {
        ADD_FAILURE() << "unexpected primitive " << pr.mode;
        return out;
      }
      const SbVec3f p[3] = {v[a].point, v[b].point, v[c].point};
      const SbVec3f n[3] = {v[a].normal, v[b].normal, v[c].normal};
      out.push_back(makeTri(p, n));
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<Tri> trianglesOfCallback(SoNode *root) {
  std::vector<Tri> out;
  for (const auto &t : glossel_arrow_test::trianglesOf(root)) {
    const SbVec3f p[3] = {t.c[0].point, t.c[1].point, t.c[2].point};
    const SbVec3f n[3] = {t.c[0].normal, t.c[1].normal, t.c[2].normal};
    out.push_back(makeTri(p, n));
  }
  std::sort(out.begin(), out.end());
  return out;
}

TEST_F(ArrowGL, DrawnStripsAreTheGeneratedTriangles) {
  struct Case {
    int type;
    float complexity;
    size_t triangles;
  };
  for (const Case &c : {Case{0, 0.0f, 18}, Case{0, 0.6f, 4 * 14 + 28}, Case{0, 1.0f, 576},
                        Case{2, 0.5f, 72}, Case{2, 1.0f, 1152}}) {
    SoSeparator *root = scene(0, 2, 6);
    NkArrow *a = new NkArrow;
    a->setType(c.type);
    if (c.type == 2) a->removePart(NkArrow::SHAFT);
    SoNode *content = glossel_arrow_test::withComplexity(a, c.complexity);
    root->addChild(content);
    content->unref();
    std::vector<CapturedPrimitive> prims;
    if (!render(root, 100, nullptr, &prims)) return;
    const std::vector<Tri> drawn = trianglesOfCapture(prims);
    const std::vector<Tri> generated = trianglesOfCallback(root);
    EXPECT_EQ(drawn.size(), c.triangles) << c.type << " " << c.complexity;
    EXPECT_TRUE(drawn == generated) << c.type << " " << c.complexity;
    root->unref();
  }
}

TEST_F(ArrowGL, EachTypeDrawsOnlyItsForms) {
  struct Case {
    int type;
    unsigned short parts;  // 0xffff: the type's own
    int strips, fans, lineVertices;
  };
  // Complexity 0: 3 sides, 1 section, ball depth 1 (8 strips).
  for (const Case &c : {Case{0, 0xffff, 2, 2, 0}, Case{0, 7, 2, 2, 0}, Case{0, 1, 1, 1, 0},
                        Case{1, 0xffff, 0, 0, 2 + 26}, Case{1, 2, 0, 0, 2}, Case{1, 5, 0, 0, 26},
                        Case{2, 0xffff, 8, 0, 2}, Case{2, 4, 8, 0, 0}, Case{2, 3, 0, 0, 2}}) {
    SoSeparator *root = scene(0, 2, 6);
    NkArrow *a = new NkArrow;
    a->setType(c.type);
    if (c.parts != 0xffff) a->parts = c.parts;
    SoNode *content = glossel_arrow_test::withComplexity(a, 0.0f);
    root->addChild(content);
    content->unref();
    std::vector<CapturedPrimitive> prims;
    if (!render(root, 64, nullptr, &prims)) return;
    int strips = 0, fans = 0, lineVertices = 0;
    for (const CapturedPrimitive &p : prims) {
      strips += p.mode == GL_TRIANGLE_STRIP;
      fans += p.mode == GL_TRIANGLE_FAN;
      if (p.mode == GL_LINES) lineVertices += static_cast<int>(p.vertices.size());
    }
    EXPECT_EQ(strips, c.strips) << c.type << " " << c.parts;
    EXPECT_EQ(fans, c.fans) << c.type << " " << c.parts;
    EXPECT_EQ(lineVertices, c.lineVertices) << c.type << " " << c.parts;
    root->unref();
  }
}

TEST_F(ArrowGL, InvisibleArrowsDrawNothing) {
  SoSeparator *root = scene(0, 2, 6);
  SoDrawStyle *style = new SoDrawStyle;
  style->style = SoDrawStyle::INVISIBLE;
  root->addChild(style);
  root->addChild(new NkArrow);
  std::vector<CapturedPrimitive> prims;
  if (!render(root, 64, nullptr, &prims)) return;
  EXPECT_TRUE(prims.empty());
  root->unref();
}

struct GlState {
  GLboolean lighting = GL_FALSE;
  GLfloat lineWidth = 0.0f;
};

void readState(void *data, SoAction *action) {
  if (!action->isOfType(SoGLRenderAction::getClassTypeId())) return;
  GlState *s = static_cast<GlState *>(data);
  s->lighting = glIsEnabled(GL_LIGHTING);
  glGetFloatv(GL_LINE_WIDTH, &s->lineWidth);
}

// A line arrow's shaft, the column x = 0 of a 200-pixel view 4 units
// high, then a lit cube in the same material at x = 1: the line is one
// colour, 2 pixels wide; the cube looks as it does without the arrow.
TEST_F(ArrowGL, LineFormsAreUnlitInDiffusePlusEmissiveAndRestoreTheState) {
  auto build = [](bool withArrow, bool baseColour, GlState *before, GlState *after) {
    SoSeparator *root = scene(0.5f, 2, 4);
    if (baseColour) {
      SoLightModel *lm = new SoLightModel;
      lm->model = SoLightModel::BASE_COLOR;
      root->addChild(lm);
    }
    SoMaterial *m = new SoMaterial;
    m->diffuseColor.setValue(0.5f, 0.2f, 0.0f);
    m->emissiveColor.setValue(0.7f, 0.1f, 0.3f);
    root->addChild(m);
    SoCallback *cb0 = new SoCallback;
    cb0->setCallback(readState, before);
    root->addChild(cb0);
    if (withArrow) {
      NkArrow *a = new NkArrow;
      a->setType(NkArrow::LINE_ARROW);
      a->removePart(NkArrow::HEAD);
      root->addChild(a);
    }
    SoTranslation *t = new SoTranslation;
    t->translation.setValue(1.2f, 2.0f, 0.0f);
    root->addChild(t);
    SoCube *cube = new SoCube;
    cube->width = cube->height = cube->depth = 0.6f;
    root->addChild(cube);
    // Read after the cube: a callback node makes the lazy element send
    // everything again, which would hide a colour the arrow left behind.
    SoCallback *cb1 = new SoCallback;
    cb1->setCallback(readState, after);
    root->addChild(cb1);
    return root;
  };
  for (bool baseColour : {false, true}) {
    SCOPED_TRACE(baseColour ? "base colour" : "lit");
    GlState before, after, unused;
    SoSeparator *with = build(true, baseColour, &before, &after);
    SoSeparator *without = build(false, baseColour, &unused, &unused);
    Picture a, b;
    if (!render(with, 200, &a) || !render(without, 200, &b)) return;
    // The clamped sum (1.0, 0.3, 0.3), unlit.
    const int expected[3] = {255, 77, 77};
    for (int row : {20, 100, 180}) {
      int width = 0;
      for (int col = 0; col < 100; ++col) {
        const unsigned char *p = a.at(col, row);
        if (p[0] == 0 && p[1] == 0 && p[2] == 0) continue;
        ++width;
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[k], expected[k], 2) << col << " " << row;
      }
      EXPECT_EQ(width, 2) << row;
    }
    // The cube (columns 145 to 175, the same material: the lazy element
    // must send its colour again) is the same pixel for pixel.
    int cubePixels = 0;
    for (int row = 0; row < 200; ++row) {
      for (int col = 100; col < 200; ++col) {
        const unsigned char *p = a.at(col, row), *q = b.at(col, row);
        cubePixels += q[0] || q[1] || q[2];
        ASSERT_TRUE(p[0] == q[0] && p[1] == q[1] && p[2] == q[2]) << col << " " << row;
      }
    }
    EXPECT_EQ(cubePixels, 30 * 30);
    // Lighting as the state's light model has it, the line width as
    // before the arrow.
    EXPECT_EQ(after.lighting, baseColour ? GL_FALSE : GL_TRUE);
    EXPECT_FLOAT_EQ(after.lineWidth, before.lineWidth);
    with->unref();
    without->unref();
  }
}

// The middle row of the shaft (radius 0.13, y 1 to 4) against an
// SoCylinder of the same radius and material over the same span: 200
// pixels a unit, both at object-space complexity 1.
TEST_F(ArrowGL, LitShaftShadesLikeACylinder) {
  auto build = [](bool arrow) {
    SoSeparator *root = scene(0, 2.5f, 1.0f);
    SoComplexity *cx = new SoComplexity;
    cx->value = 1.0f;
    root->addChild(cx);
    SoMaterial *m = new SoMaterial;
    m->diffuseColor.setValue(0.8f, 0.6f, 0.3f);
    root->addChild(m);
    if (arrow) {
      root->addChild(new NkArrow);
    } else {
      SoTranslation *t = new SoTranslation;
      t->translation.setValue(0, 2.5f, 0);
      root->addChild(t);
      SoCylinder *c = new SoCylinder;
      c->radius = 0.13f;
      c->height = 3.0f;
      root->addChild(c);
    }
    return root;
  };
  SoSeparator *ra = build(true), *rc = build(false);
  Picture a, c;
  if (!render(rc, 200, &c) || !render(ra, 200, &a)) return;
  int lit = 0;
  for (int col = 0; col < 200; ++col) {
    const unsigned char *p = a.at(col, 100), *q = c.at(col, 100);
    const bool inside = std::abs(col - 100) < 24;  // 26 pixels of radius, less the rim
    if (!inside) continue;
    ++lit;
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[k], q[k], 8) << col << " " << k;
  }
  EXPECT_EQ(lit, 47);
  // It is lit at all: brighter on the light's side.
  EXPECT_GT(a.at(85, 100)[0], 40);
  ra->unref();
  rc->unref();
}

// The light model BASE_COLOR sends no normals.
TEST_F(ArrowGL, BaseColourSendsNoNormals) {
  SoSeparator *root = scene(0, 2, 6);
  SoLightModel *lm = new SoLightModel;
  lm->model = SoLightModel::BASE_COLOR;
  root->addChild(lm);
  NkArrow *a = new NkArrow;
  root->addChild(a);
  glNormal3f(0.25f, 0.5f, 0.75f);
  std::vector<CapturedPrimitive> prims;
  if (!render(root, 64, nullptr, &prims)) return;
  ASSERT_FALSE(prims.empty());
  for (const CapturedPrimitive &p : prims)
    for (const auto &v : p.vertices) EXPECT_TRUE(v.normal.equals(SbVec3f(0.25f, 0.5f, 0.75f), 0));
  root->unref();
}

}  // namespace
