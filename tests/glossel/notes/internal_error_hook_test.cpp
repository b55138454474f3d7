// The hidden hook that sees displayError's calls: names, and texts
// without a display (the defaults; "%s" only replaced in resource texts).
#include <Inventor/SoDB.h>
#include <Inventor/nodes/SoSeparator.h>
#include <gtest/gtest.h>

#include <vector>

#include "glossel/notes/NkCommon.h"
#include "glossel/notes/error_report.hpp"

namespace {

std::vector<glossel_notes::ErrorTexts> g_calls;
void record(const glossel_notes::ErrorTexts &t) { g_calls.push_back(t); }

class ErrorHook : public ::testing::Test {
protected:
  static void SetUpTestSuite() { SoDB::init(); }
  void SetUp() override {
    g_calls.clear();
    glossel_notes::setErrorHook(&record);
  }
  void TearDown() override { glossel_notes::setErrorHook(nullptr); }
};

TEST_F(ErrorHook, CameraSearchFailureReportsItsTwoNames) {
  SoSeparator *empty = new SoSeparator;
  empty->ref();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(NkCommon::updateCameraPath(empty), 0);
  ::testing::internal::GetCapturedStderr();
  empty->unref();
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(g_calls[0].messageName, "cannotRestoreMsg");
  EXPECT_EQ(g_calls[0].detailName, "cameraMissingMsg");
  EXPECT_EQ(g_calls[0].title, "Glossel : Error Dialog");
  EXPECT_TRUE(g_calls[0].hasMessage);
  EXPECT_EQ(g_calls[0].message, "Unknown error occurred");
  EXPECT_FALSE(g_calls[0].hasDetail);
}

TEST_F(ErrorHook, NoNamesNoTexts) {
  ::testing::internal::CaptureStderr();
  NkCommon::displayError(nullptr, nullptr, "a", "b");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Glossel : Error Dialog: \n");
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_FALSE(g_calls[0].hasMessage);
  EXPECT_FALSE(g_calls[0].hasDetail);
  EXPECT_EQ(g_calls[0].messageName, "");
}

}  // namespace
