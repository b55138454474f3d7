// The constants of the radix-3, 4 and 5 passes, complex and real, in each
// precision: the values nearest to fixed decimals (not the correctly
// rounded trigonometric values), defined once for every pass and every
// instruction-set level.  Each is written once as a double literal; its
// float is the one the same decimal written as a float literal gives (none
// of these decimals lies where rounding through double would differ).
#ifndef NUMERA_FFT_PASS_CONSTANTS_HPP
#define NUMERA_FFT_PASS_CONSTANTS_HPP

namespace numera_fft {

template <typename R> struct PassConstants {
  static constexpr R taur = R(-0.5);                  // cos 120
  static constexpr R taui = R(0.866025403784439);     // sin 120 (sin 60)
  static constexpr R hsqt2 = R(0.7071067811865475);   // sqrt(2) / 2
  static constexpr R sqrt2 = R(1.414213562373095);
  static constexpr R tr11 = R(0.309016994374947);     // cos 72
  static constexpr R ti11 = R(0.951056516295154);     // sin 72
  static constexpr R tr12 = R(-0.809016994374947);    // cos 144
  static constexpr R ti12 = R(0.587785252292473);     // sin 144
  // The names the complex passes use.
  static constexpr R sin60 = taui;
  static constexpr R cos72 = tr11;
  static constexpr R sin72 = ti11;
  static constexpr R mcos144 = R(0.809016994374947);  // -cos 144
  static constexpr R sin144 = ti12;
};

}  // namespace numera_fft

#endif
