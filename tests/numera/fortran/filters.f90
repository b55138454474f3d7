! Calls the Fortran-callable filter routines the way a Fortran program does
! (every argument by reference, literal constants included; gfortran adds
! the trailing underscore to each name) on small worked
! examples, one family after the other; exits with status 1 on a mismatch.
program filters
  implicit none
  integer :: failures
  double precision :: x(3), h(2), y(8), hc(2)
  double precision :: xm(6), ym(8), a(2), xi(4)
  double precision :: x2(4), h2(2), y2(6), ai(4), yi(9)
  real :: sx2(4), sh2(2), sy2(6), sai(4), syi(9)
  complex :: cxi(1), cai(4), cyi(9)
  complex(8) :: zx(2), zh(1), zy(2), zalpha, zbeta, zai(4), zyi(9), zx1(1)
  double precision, parameter :: iir_lines(9) = (/ 1d0, 0.5d0, 0.25d0, 0.5d0, 0.5d0, 0.375d0, &
                                                  0.25d0, 0.375d0, 0.375d0 /)
  failures = 0

  ! One sequence: FIR, correlation, all-pole.
  x = (/ 1d0, 2d0, 3d0 /)
  h = (/ 1d0, 1d0 /)
  y = 7d0
  call dfir1d(x, 1, 0, 3, h, 1, 0, 2, y, 1, -2, 8, 1d0, 0d0)
  call expect('dfir1d', y, (/ 0d0, 0d0, 1d0, 3d0, 5d0, 3d0, 0d0, 0d0 /))
  hc = (/ 1d0, 10d0 /)
  call dcor1d(x, 1, 0, 3, hc, 1, 0, 2, y, 1, -2, 5)
  call expect('dcor1d', y(1:5), (/ 0d0, 10d0, 21d0, 32d0, 3d0 /))
  xi = (/ 1d0, 0d0, 0d0, 0d0 /)
  a = (/ 1d0, -0.5d0 /)
  call diir1d(xi, 1, 0, 4, a, 1, 0, 2, y, 1, 0, 4)
  call expect('diir1d', y(1:4), (/ 1d0, 0.5d0, 0.25d0, 0.125d0 /))
  zx = (/ (0d0, 1d0), (2d0, 0d0) /)
  zh = (/ (0d0, 1d0) /)
  call zcor1d(zx, 1, 0, 2, zh, 1, 0, 1, zy, 1, 0, 2)
  call expectz('zcor1d', zy, (/ (-1d0, 0d0), (0d0, 2d0) /))
  zalpha = (0d0, 1d0)
  zbeta = (0d0, 0d0)
  call zfir1d(zx, 1, 0, 2, zh, 1, 0, 1, zy, 1, 0, 2, zalpha, zbeta)
  call expectz('zfir1d', zy, (/ (0d0, -1d0), (-2d0, 0d0) /))

  ! Many sequences: two copies of the one-sequence examples, 3 and 4 apart.
  xm = (/ 1d0, 2d0, 3d0, 1d0, 2d0, 3d0 /)
  ym = 9d0
  call dfirm1d(xm, 1, 3, 0, 3, 2, h, 1, 0, 2, ym, 1, 4, 0, 4, 1d0, 0d0)
  call expect('dfirm1d', ym, (/ 1d0, 3d0, 5d0, 3d0, 1d0, 3d0, 5d0, 3d0 /))
  call dcorm1d(xm, 1, 3, 0, 3, 2, hc, 1, 0, 2, ym, 1, 4, -1, 4)
  call expect('dcorm1d', ym, (/ 10d0, 21d0, 32d0, 3d0, 10d0, 21d0, 32d0, 3d0 /))
  call diirm1d(xi, 1, 0, 0, 4, 2, a, 1, 0, 2, ym, 1, 4, 0, 4)
  call expect('diirm1d', ym, (/ 1d0, 0.5d0, 0.25d0, 0.125d0, 1d0, 0.5d0, 0.25d0, 0.125d0 /))

  ! 2-D FIR and correlation: lines (1, 2) and (3, 4), h two lines of one 1.
  x2 = (/ 1d0, 2d0, 3d0, 4d0 /)
  h2 = (/ 1d0, 1d0 /)
  call dfir2d(x2, 1, 2, 0, 2, 0, 2, h2, 1, 1, 0, 1, 0, 2, y2, 1, 2, 0, 2, 0, 3, 1d0, 0d0)
  call expect('dfir2d', y2, (/ 1d0, 2d0, 4d0, 6d0, 3d0, 4d0 /))
  y2 = -1d0
  call dcor2d(x2, 1, 2, 0, 2, 0, 2, h2, 1, 1, 0, 1, 0, 2, y2, 1, 2, 0, 2, -1, 3)
  call expect('dcor2d', y2, (/ 1d0, 2d0, 4d0, 6d0, 3d0, 4d0 /))
  sx2 = real(x2)
  sh2 = real(h2)
  call sfir2d(sx2, 1, 2, 0, 2, 0, 2, sh2, 1, 1, 0, 1, 0, 2, sy2, 1, 2, 0, 2, 0, 3, 1.0, 0.0)
  call expect('sfir2d', dble(sy2), (/ 1d0, 2d0, 4d0, 6d0, 3d0, 4d0 /))

  ! 2-D all-pole filter: a single 1 through a = (1, -0.5, -0.5, 0), in every
  ! type, through the entry point and its single-thread and wavefront forms.
  ai = (/ 1d0, -0.5d0, -0.5d0, 0d0 /)
  call diir2d(x2, 1, 1, 0, 1, 0, 1, ai, 1, 2, 0, 2, 0, 2, yi, 1, 3, 0, 3, 0, 3)
  call expect('diir2d', yi, iir_lines)
  yi = 5d0
  call one_diir2d(x2, 1, 1, 0, 1, 0, 1, ai, 1, 2, 0, 2, 0, 2, yi, 1, 3, 0, 3, 0, 3)
  call expect('one_diir2d', yi, iir_lines)
  yi = 5d0
  call para_diir2d(x2, 1, 1, 0, 1, 0, 1, ai, 1, 2, 0, 2, 0, 2, yi, 1, 3, 0, 3, 0, 3)
  call expect('para_diir2d', yi, iir_lines)
  sai = real(ai)
  call siir2d(sx2, 1, 1, 0, 1, 0, 1, sai, 1, 2, 0, 2, 0, 2, syi, 1, 3, 0, 3, 0, 3)
  call expect('siir2d', dble(syi), iir_lines)
  cxi = (/ (1.0, 0.0) /)
  cai = cmplx(sai, 0.0)
  call ciir2d(cxi, 1, 1, 0, 1, 0, 1, cai, 1, 2, 0, 2, 0, 2, cyi, 1, 3, 0, 3, 0, 3)
  call expect('ciir2d', dble(real(cyi)), iir_lines)
  call expect('ciir2d imaginary', dble(aimag(cyi)), spread(0d0, 1, 9))
  zx1 = (/ (1d0, 0d0) /)
  zai = dcmplx(ai, 0d0)
  call ziir2d(zx1, 1, 1, 0, 1, 0, 1, zai, 1, 2, 0, 2, 0, 2, zyi, 1, 3, 0, 3, 0, 3)
  call expectz('ziir2d', zyi, dcmplx(iir_lines, 0d0))

  if (failures /= 0) then
    print '(i0, a)', failures, ' filter check(s) failed'
    stop 1
  end if
  print '(a)', 'all filter checks passed'

contains

  subroutine expect(what, got, want)
    character(*), intent(in) :: what
    double precision, intent(in) :: got(:), want(:)
    if (any(got /= want)) then
      print '(2a)', 'mismatch in ', what
      print *, ' got ', got
      print *, ' want', want
      failures = failures + 1
    end if
  end subroutine expect

  subroutine expectz(what, got, want)
    character(*), intent(in) :: what
    complex(8), intent(in) :: got(:), want(:)
    if (any(got /= want)) then
      print '(2a)', 'mismatch in ', what
      print *, ' got ', got
      print *, ' want', want
      failures = failures + 1
    end if
  end subroutine expectz

end program filters
