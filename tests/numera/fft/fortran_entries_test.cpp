// Fortran-callable transform entries, seen from C: each reports what its C
// form reports, under the C form's name; the 1-D complex initialisers fill
// the caller's table and return nothing; both 1-D real initialisers build
// one table.  (tests/numera/fortran/fft_entries.f90 compares the results
// of every entry with its C form from Fortran.)
#include <numera/fft/fft.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

template <typename T> bool same_bits(const std::vector<T> &x, const std::vector<T> &y) {
  return x.size() == y.size() && std::memcmp(x.data(), y.data(), x.size() * sizeof(T)) == 0;
}

static_assert(std::is_void<decltype(cfft1di_(nullptr, nullptr))>::value, "cfft1di_ returns nothing");
static_assert(std::is_void<decltype(zfft1di_(nullptr, nullptr))>::value, "zfft1di_ returns nothing");

TEST(FortranEntries, ComplexInitialisersFillTheCallersTable) {
  for (int n : {1, 6, 7, 64}) {
    SCOPED_TRACE(n);
    std::vector<numera_complex> c(n + 15, {-1, -1}), c_ref = c;
    std::vector<numera_zomplex> z(n + 15, {-1, -1}), z_ref = z;
    CaptureStderr();
    cfft1di_(&n, c.data());
    zfft1di_(&n, z.data());
    EXPECT_EQ(GetCapturedStderr(), "");
    ASSERT_EQ(cfft1di(n, c_ref.data()), c_ref.data());
    ASSERT_EQ(zfft1di(n, z_ref.data()), z_ref.data());
    EXPECT_TRUE(same_bits(c, c_ref));
    EXPECT_TRUE(same_bits(z, z_ref));
  }
}

TEST(FortranEntries, BothRealInitialisersBuildOneTable) {
  for (int n : {1, 5, 16, 30}) {
    SCOPED_TRACE(n);
    std::vector<float> s(n + 15, -1), su = s, s_ref = s;
    std::vector<double> d(n + 15, -1), du = d, d_ref = d;
    EXPECT_EQ(sfft1di_(&n, s.data()), s.data());
    EXPECT_EQ(sfft1dui_(&n, su.data()), su.data());
    EXPECT_EQ(dfft1di_(&n, d.data()), d.data());
    EXPECT_EQ(dfft1dui_(&n, du.data()), du.data());
    sfft1di(n, s_ref.data());
    dfft1di(n, d_ref.data());
    EXPECT_TRUE(same_bits(s, s_ref) && same_bits(su, s_ref));
    EXPECT_TRUE(same_bits(d, d_ref) && same_bits(du, d_ref));
  }
}

// An entry's failure is its C form's: the same result, the same text on
// stderr (naming the C form), nothing written.
TEST(FortranEntries, FailuresAreReportedAsByTheCForm) {
  const int zero = 0, two = 2, one = 1, four = 4;
  std::vector<float> save(64, 7), array(64, 3);
  const auto save0 = save, array0 = array;
  auto *csave = reinterpret_cast<numera_complex *>(save.data());
  auto *carray = reinterpret_cast<numera_complex *>(array.data());
  std::vector<double> dsave(64, 7), darray(64, 3);
  const auto dsave0 = dsave, darray0 = darray;
  auto *zsave = reinterpret_cast<numera_zomplex *>(dsave.data());
  const struct {
    const char *entry, *target;
    std::function<long()> via_entry, via_c_form;
  } cases[] = {
      {"sfft1di_", "sfft1di", [&] { return long(sfft1di_(&zero, save.data()) != nullptr); },
       [&] { return long(sfft1di(0, save.data()) != nullptr); }},
      {"sfft1dui_", "sfft1di", [&] { return long(sfft1dui_(&zero, save.data()) != nullptr); },
       [&] { return long(sfft1di(0, save.data()) != nullptr); }},
      {"dfft1dui_", "dfft1di", [&] { return long(dfft1dui_(&zero, dsave.data()) != nullptr); },
       [&] { return long(dfft1di(0, dsave.data()) != nullptr); }},
      {"cfft1d_", "cfft1d", [&] { return long(cfft1d_(&two, &four, carray, &one, csave)); },
       [&] { return long(cfft1d(2, 4, carray, 1, csave)); }},
      {"sfft1du_", "sfft1du", [&] { return long(sfft1du_(&two, &zero, array.data(), &zero, save.data())); },
       [&] { return long(sfft1du(2, 0, array.data(), 0, save.data())); }},
      {"cfft2d_", "NAME2D", [&] { return long(cfft2d_(&two, &four, &four, carray, &four, csave)); },
       [&] { return long(cfft2d(2, 4, 4, carray, 4, csave)); }},
      {"sfft2di_", "sfft2di", [&] { return long(sfft2di_(&zero, &four, save.data()) != nullptr); },
       [&] { return long(sfft2di(0, 4, save.data()) != nullptr); }},
      {"cfft3d_", "NAME3D", [&] { return long(cfft3d_(&two, &four, &four, &zero, carray, &four, &four, csave)); },
       [&] { return long(cfft3d(2, 4, 4, 0, carray, 4, 4, csave)); }},
      {"zfft3di_", "NAME3DI", [&] { return long(zfft3di_(&four, &zero, &four, zsave) != nullptr); },
       [&] { return long(zfft3di(4, 0, 4, zsave) != nullptr); }},
      {"sfft3d_", "sfft3di",
       [&] { return long(sfft3d_(&one, &four, &four, &zero, array.data(), &four, &four, save.data())); },
       [&] { return long(sfft3d(1, 4, 4, 0, array.data(), 4, 4, save.data())); }},
      {"sfft3dui_", "sfft3dui", [&] { return long(sfft3dui_(&zero, &four, &four, save.data()) != nullptr); },
       [&] { return long(sfft3dui(0, 4, 4, save.data()) != nullptr); }},
      {"dfft3du_", "dfft3d",
       [&] { return long(dfft3du_(&two, &two, &two, &two, darray.data(), &four, &four, dsave.data())); },
       [&] { return long(dfft3du(2, 2, 2, 2, darray.data(), 4, 4, dsave.data())); }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.entry);
    CaptureStderr();
    const long got = c.via_entry();
    const std::string said = GetCapturedStderr();
    CaptureStderr();
    const long want = c.via_c_form();
    EXPECT_EQ(said, GetCapturedStderr());
    EXPECT_EQ(got, want);
    EXPECT_NE(said.find(std::string("\"") + c.target + "\""), std::string::npos) << said;
    EXPECT_TRUE(same_bits(save, save0) && same_bits(array, array0) && same_bits(dsave, dsave0) &&
                same_bits(darray, darray0));
  }
}

TEST(FortranEntries, JobTwoOfCfft1dReturnsMinusOne) {
  const int job = 2, n = 4, inc = 1;
  std::vector<numera_complex> save(n + 15), data(n, {1, 2});
  cfft1di(n, save.data());
  CaptureStderr();
  EXPECT_EQ(cfft1d_(&job, &n, data.data(), &inc, save.data()), -1);
  EXPECT_EQ(GetCapturedStderr(), "Error in \"cfft1d\" \n\"job\" should be +1 or -1\n");
}

}  // namespace
