#!/usr/bin/env bash
# Whole-process CPU (user + system, from the kernel's accounting of each child) of small
# yanzhou-cli runs beside `yanzhou-cli --help`, each round running all of them one after the
# other so that they share the machine's state; the medians over the rounds and their ratios
# to --help. Also the longest text beside the one-character one, and the peak memory of a
# refused 100 MB input.
#
#   bash bench/small_run_cpu.sh [build folder] [rounds]     (default build/linux, 15 rounds)
set -euo pipefail
build="${1:-build/linux}"
rounds="${2:-15}"
cli="$(realpath "$build/src/cli/yanzhou-cli")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export LANG=C.UTF-8 LC_ALL= LC_CTYPE=

# A small starter, so that neither its own memory nor its start-up counts: a process's peak
# memory includes that of the process it was started from, up to its exec.
cat > "$work/measure.cpp" <<'CPP'
// measure INPUT OUTPUT PROGRAM ARGUMENTS...: runs the program with standard input from INPUT
// and standard output into OUTPUT and prints "CPU-microseconds peak-kilobytes exit-status".
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
int main(int argc, char** argv) {
  if (argc < 4) return 2;
  const pid_t child = fork();
  if (child == 0) {
    const int in = open(argv[1], O_RDONLY), out = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open("/dev/null", O_WRONLY);
    if (in < 0 || out < 0 || err < 0) _exit(126);
    dup2(in, 0), dup2(out, 1), dup2(err, 2);
    execv(argv[3], argv + 3);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  const long long cpu = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000LL +
                        usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
  std::printf("%lld %ld %d\n", cpu, usage.ru_maxrss, WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
}
CPP
c++ -O2 -o "$work/measure" "$work/measure.cpp"

python3 - "$cli" "$work" "$rounds" <<'EOF'
import os, statistics, subprocess, sys

cli, work, rounds = sys.argv[1], sys.argv[2], int(sys.argv[3])
os.chdir(work)

def run(arguments, stdin="/dev/null"):
    """CPU seconds (user + system), peak resident kilobytes, exit status and output of one run."""
    line = subprocess.run([work + "/measure", stdin, "out.txt", cli] + arguments,
                          capture_output=True, check=True, text=True).stdout.split()
    with open("out.txt", "rb") as out:
        return int(line[0]) / 1e6, int(line[1]), int(line[2]), out.read()

def encrypt_file(path):
    return run(["encrypt", "--quiet"], stdin=path)

with open("one.txt", "w") as f:
    f.write("砚")
with open("longest.txt", "w") as f:
    f.write("砚舟a1，" * 20000)  # 100000 code units: CJK, a letter, a digit, full-width punctuation
_, _, status, out = encrypt_file("one.txt")
assert status == 0, "the one-character encryption failed"
one_folder = out.decode().strip()

cases = {
    "--help": lambda: run(["--help"]),
    "encrypt, 1 character": lambda: encrypt_file("one.txt"),
    "decrypt, 1 character": lambda: run(["decrypt", "--quiet", one_folder]),
    "encrypt, 100000 units": lambda: encrypt_file("longest.txt"),
}
seconds = {name: [] for name in cases}
for _ in range(rounds):
    for name, case in cases.items():
        cpu, _, status, _ = case()
        assert status == 0, name + " failed"
        seconds[name].append(cpu)

median = {name: statistics.median(values) for name, values in seconds.items()}
print(f"whole-process CPU (user + system), median of {rounds} rounds:")
for name, value in median.items():
    print(f"  {name:24} {value * 1000:8.2f} ms   {value / median['--help']:5.2f} x --help")
print(f"  100000 units / 1 character: {median['encrypt, 100000 units'] / median['encrypt, 1 character']:.2f} x")

with open("huge.txt", "wb") as f:
    for _ in range(100):
        f.write(b"a" * (1024 * 1024))
cpu, peak, status, _ = encrypt_file("huge.txt")
print(f"refused 100 MB input: status {status}, {cpu * 1000:.1f} ms CPU, peak {peak / 1024:.1f} MB resident")
EOF
