#!/usr/bin/python3
"""Run the FFT benchmarks of several builds back to back and print tables.

A build is a build directory configured with BUILD_BENCH=ON (its bench/
programs are used).  Single-thread 1-D programs are pinned to one core.

fft_compare.py run OUTDIR LABEL=BUILD [LABEL=BUILD ...] [--only complex,real,2d,3d] [--filter RE] [--reps N]
fft_compare.py table OUTDIR LABEL [LABEL ...] [--wide]

--wide prints, for one label, the 2-D and 3-D families with a row per shape
and a column per thread count: ratio (ours / FFTW), bold where FFTW is
faster.

--reps N runs every case N times and keeps the medians (on a shared
machine single runs move by tens of per cent); the tables then show, for
each side, the median of its N times.

Each program is run once per build, the builds alternating per program, so
every family's columns come from one quiet stretch.  Results go to
OUTDIR/<label>-<program>.json.
"""
import json, os, re, subprocess, sys

PROGS = {'complex': 'bench_fft_complex', 'real': 'bench_fft_real', '2d': 'bench_fft_2d', '3d': 'bench_fft_3d'}
MIN_TIME = {'complex': '0.2', 'real': '0.2', '2d': '0.15', '3d': '0.2'}
PEER_2D = {'cfft2d': 'fftwf_dft_2d', 'zfft2d': 'fftw_dft_2d', 'sfft2d': 'fftwf_r2c_2d',
           'dfft2d': 'fftw_r2c_2d', 'sfft2du': 'fftwf_r2c_2d', 'dfft2du': 'fftw_r2c_2d'}
PEER_1D = {'cfft1d': 'fftwf', 'zfft1d': 'fftw'}


def run(outdir, builds, only, filt, reps=1):
    os.makedirs(outdir, exist_ok=True)
    for key in only:
        for label, build in builds:
            exe = os.path.join(build, 'bench', PROGS[key])
            out = os.path.join(outdir, '%s-%s.json' % (label, key))
            cmd = [exe, '--benchmark_min_time=' + MIN_TIME[key], '--benchmark_out=' + out,
                   '--benchmark_out_format=json']
            if filt:
                cmd.append('--benchmark_filter=' + filt)
            if reps > 1:
                cmd += ['--benchmark_repetitions=%d' % reps, '--benchmark_report_aggregates_only=true']
            if key in ('complex', 'real'):
                cmd = ['taskset', '-c', '3'] + cmd
            env = dict(os.environ)
            if key == '2d':
                # FFTW's cases in a process of their own (results in
                # out + '.fftw'): after ours in one process they measure
                # slower than alone.
                env['FFT_BENCH_SEPARATE'] = '1'
            print(' '.join(cmd), flush=True)
            subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False, env=env)


def scale(b, unit):
    f = {'ns': 1e-6, 'us': 1e-3, 'ms': 1.0, 's': 1e3}[b['time_unit']]
    return b['real_time'] * f / {'ns': 1e-6, 'us': 1e-3, 'ms': 1.0}[unit]


def load(outdir, label, key):
    path = os.path.join(outdir, '%s-%s.json' % (label, key))
    if not os.path.exists(path):
        return {}
    try:
        bs = json.load(open(path))['benchmarks']
        if os.path.exists(path + '.fftw'):  # FFTW's cases run apart
            bs += json.load(open(path + '.fftw'))['benchmarks']
    except (ValueError, KeyError):  # a run still writing its file
        return {}
    if any(b.get('run_type') == 'aggregate' for b in bs):
        # Repeated runs: the medians, under the names of single runs.
        bs = [dict(b, name=b['run_name']) for b in bs if b.get('aggregate_name') == 'median']
    d = {}
    if key == 'complex':
        t = {b['name']: scale(b, 'ns') for b in bs}
        for name, v in t.items():
            f, n = name.split('/')
            if f in PEER_1D and PEER_1D[f] + '/' + n in t:
                d[(f, int(n), 1)] = (v, t[PEER_1D[f] + '/' + n])
    elif key == 'real':
        for b in bs:
            f, n = b['name'].split('/')[:2]
            d[(f, int(n), 1)] = (b['ours_us'], b['fftw_us'])
    elif key == '2d':
        t = {b['name']: scale(b, 'ms') for b in bs}
        for name, v in t.items():
            m = re.match(r'(\w+)/(\d+(?:x\d+)*)/threads:(\d+)', name)
            f = m.group(1)
            if f in PEER_2D:
                peer = name.replace(f + '/', PEER_2D[f] + '/', 1)
                if peer in t:
                    d[(f, size(m.group(2)), int(m.group(3)))] = (v, t[peer])
    else:
        for b in bs:
            m = re.match(r'(\w+)/(?:n:)?(\d+(?:x\d+)*)/threads:(\d+)', b['name'])
            d[(m.group(1), size(m.group(2)), int(m.group(3)))] = (b['ours_ms'], b['fftw_ms'])
    return d


def size(text):
    # A square or cubic size as its edge (an int), other shapes as written
    # ('4096x256', '64x64x1024'), listed after the squares.
    return int(text) if 'x' not in text else text


def prime(n):
    return isinstance(n, int) and n > 3 and all(n % d for d in range(2, int(n ** 0.5) + 1))


def wide(outdir, label, key):
    d = load(outdir, label, key)
    threads = sorted(set(k[2] for k in d))
    fams, shapes = [], []
    for k in sorted(d, key=lambda k: (isinstance(k[1], str), k[1])):
        if k[0] not in fams:
            fams.append(k[0])
        if k[1] not in shapes:
            shapes.append(k[1])
    # The families in the order of their table: complex, then real.
    fams.sort(key=lambda f: (f[0] not in 'cz', f))
    print('| transform | shape |' + ''.join(' %d thread%s |' % (t, '' if t == 1 else 's') for t in threads))
    print('|---|---|' + '---:|' * len(threads))
    for f in fams:
        for n in shapes:
            cells = []
            for t in threads:
                if (f, n, t) not in d:
                    cells.append(' - |')
                    continue
                o, p = d[(f, n, t)]
                r = '%.2f' % (o / p)
                cells.append(' %s (%.3g / %.3g) |' % ('**%s**' % r if o > p else r, o, p))
            shape = '%s%s' % (n, '\u00b2' if key == '2d' else '\u00b3') if isinstance(n, int) else n
            print('| %s | %s |' % (f, shape) + ''.join(cells))
    print()


def table(outdir, labels):
    if '--wide' in labels:
        for key in ('2d', '3d'):
            wide(outdir, [l for l in labels if l != '--wide'][0], key)
        return
    units = {'complex': 'ns', 'real': 'us', '2d': 'ms', '3d': 'ms'}
    for key in PROGS:
        data = [load(outdir, l, key) for l in labels]
        # Prime lengths (the general pass, listed for reference) go last.
        # Squares and cubes by size, then the other shapes.
        keys = sorted(set().union(*[set(d) for d in data]),
                      key=lambda k: (k[0], k[2], prime(k[1]), isinstance(k[1], str), k[1]))
        if not keys:
            continue
        fams = []
        for k in keys:
            if k[0] not in fams:
                fams.append(k[0])
        for f in fams:
            print('%s (%s per call; ratio = ours / FFTW in the same run):\n' % (f, units[key]))
            head = '| n | threads |' + ''.join(' %s ours | %s FFTW | %s ratio |' % (l, l, l) for l in labels)
            print(head)
            print('|---:|---:|' + '---:|---:|---:|' * len(labels))
            for k in [k for k in keys if k[0] == f]:
                row = '| %s | %d |' % (k[1], k[2])
                for d in data:
                    if k in d:
                        o, p = d[k]
                        fmt = '%.0f' if key == 'complex' else ('%.2f' if key == 'real' else '%.3f')
                        row += (' ' + fmt + ' | ' + fmt + ' | %.2f |') % (o, p, o / p)
                    else:
                        row += ' - | - | - |'
                print(row)
            print()


if __name__ == '__main__':
    if len(sys.argv) < 4 or sys.argv[1] not in ('run', 'table'):
        sys.exit(__doc__)
    if sys.argv[1] == 'run':
        args = sys.argv[3:]
        only = list(PROGS)
        filt = None
        builds = []
        reps = 1
        i = 0
        while i < len(args):
            if args[i] == '--only':
                only = args[i + 1].split(','); i += 2
            elif args[i] == '--filter':
                filt = args[i + 1]; i += 2
            elif args[i] == '--reps':
                reps = int(args[i + 1]); i += 2
            else:
                l, b = args[i].split('=', 1); builds.append((l, b)); i += 1
        run(sys.argv[2], builds, only, filt, reps)
    else:
        table(sys.argv[2], sys.argv[3:])
