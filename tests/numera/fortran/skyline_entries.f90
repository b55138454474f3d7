! The skyline entries called from Fortran: the runtime's no-ops before any
! set-up, then a 2-D Laplacian (grid 20 wide, 400 unknowns) factored in
! both profile forms with 1 and 3 processes and solved; the residual must
! be small and the plain factor the same for both process counts.
program skyline_entries
  implicit none
  integer, parameter :: g = 20, n = 400
  integer :: idiag(n + 1), iwork(n), j, i, f, nproc, jstart, ncpu, code, ev, arr(2), mode, me
  double precision :: ap(n * (g + 1)), ar(n * (g + 1)), a0(n * (g + 1)), a1(n * (g + 1))
  double precision :: dinv(n), dinv1(n), b(n), x(n), r(n)
  integer :: npos
  integer, external :: waiter

  ! Before any set-up: tear-down, the join of all helpers and the events
  ! do nothing.
  call relcpu()
  call ajoin()
  ev = 7
  call evnpst(ev)
  me = 2
  mode = 0
  arr = 0
  code = waiter(me, ev, arr, mode)
  if (code /= -1 .or. ev /= 7) stop 1
  call numcpux(ncpu)
  if (ncpu < 1) stop 2

  ! Plain form: column j holds rows f(j) .. j, diagonal last.
  npos = 0
  do j = 1, n
    f = max(1, j - g)
    do i = f, j
      npos = npos + 1
      ap(npos) = entry(i, j)
    end do
    idiag(j) = npos
  end do
  a0 = ap
  do j = 1, n
    b(j) = 1d0 + mod(j, 7)
  end do

  nproc = 1
  jstart = 1
  call dskyj(ap, idiag, dinv1, nproc, n, jstart)
  a1 = ap
  ap = a0
  nproc = 3
  call dskyj(ap, idiag, dinv, nproc, n, jstart)
  if (any(ap(1:npos) /= a1(1:npos)) .or. any(dinv /= dinv1)) stop 3
  x = b
  call fbsj(ap, dinv, n, idiag, x, iwork)
  call residual()
  if (maxval(abs(r)) > 1d-12 * maxval(abs(b))) stop 4

  ! Reversed form: diagonal first, rows decreasing; idiag has n+1 entries.
  npos = 0
  do j = 1, n
    f = max(1, j - g)
    idiag(j) = npos + 1
    do i = j, f, -1
      npos = npos + 1
      ar(npos) = entry(i, j)
    end do
  end do
  idiag(n + 1) = npos + 1
  nproc = 3
  call dskyrj(ar, idiag, dinv, nproc, n, jstart)
  x = b
  call fbsrj(ar, dinv, n, idiag, x, iwork)
  call residual()
  if (maxval(abs(r)) > 1d-12 * maxval(abs(b))) stop 5
  if (iwork(1) /= 1 .or. iwork(n) /= n - g) stop 6

contains

  double precision function entry(i, j)
    integer, intent(in) :: i, j
    entry = 0d0
    if (i == j) entry = 4d0
    if (i == j - 1 .and. mod(j - 1, g) /= 0) entry = -1d0
    if (i == j - g) entry = -1d0
  end function entry

  subroutine residual()
    integer :: p, q
    do p = 1, n
      r(p) = -b(p)
      do q = max(1, p - g), min(n, p + g)
        r(p) = r(p) + entry(min(p, q), max(p, q)) * x(q)
      end do
    end do
  end subroutine residual
end program skyline_entries
