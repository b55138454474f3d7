! The real kernels called from Fortran: a forward and backward packed
! transform of length 60, and the unpacked forward of length 12 checked
! against the packed one moved up with zeros at positions 2 and n+2.
program real_kernels
  implicit none
  integer, parameter :: n = 60, nu = 12
  double precision :: x(n), y(n), save(n + 15), work(n)
  double precision :: p(nu), u(nu + 2), su(nu + 15), wu(nu + 2)
  real :: xs(n), saves(n + 15), works(n)
  integer :: j
  double precision :: err

  do j = 1, n
    x(j) = sin(0.37d0 * j) + 0.1d0 * j
  end do
  y = x
  call dffti(n, save)
  call dfftf(n, y, save, work)
  ! X(0) is the sum of the inputs.
  if (abs(y(1) - sum(x)) > 1d-10 * abs(sum(x))) stop 1
  call dfftb(n, y, save, work)
  err = maxval(abs(y / n - x))
  if (err > 1d-13) stop 2

  xs = real(x)
  call sffti(n, saves)
  call sfftf(n, xs, saves, works)
  call sfftb(n, xs, saves, works)
  if (maxval(abs(xs / n - real(x))) > 1e-5) stop 3

  p = x(1:nu)
  u(1:nu) = x(1:nu)
  call dffti(nu, su)
  call dfftf(nu, p, su, wu)
  call dfftfu(nu, u, su, wu)
  if (u(1) /= p(1) .or. u(2) /= 0d0 .or. u(nu + 2) /= 0d0) stop 4
  do j = 2, nu
    if (u(j + 1) /= p(j)) stop 5
  end do
  call dfftbu(nu, u, su, wu)
  if (maxval(abs(u(1:nu) / nu - x(1:nu))) > 1d-13) stop 6
end program real_kernels
