"""Touchstone files written by Debian's scikit-rf, read by Tarvo's reader.

For each case of the table below, scikit-rf builds a network of known S-parameters
(random, from a fixed seed, |S| below 1, one magnitude tiny), writes it with
Network.write_touchstone in the case's form (RI, MA or DB), frequency unit and
reference, and tarvo_touchstone_read_values reads it back. The frequencies, the
references and every S-parameter must equal scikit-rf's own values within the precision
it printed: its default '{}' prints the shortest text that reads back as the same double
(so 1e-12 absolute, the rounding of the polar conversions), and a case printed with
'{:.6e}' (seven significant digits of the magnitude; the angle still in full) must agree
to 5e-7, half a unit in the last digit of a magnitude up to 1.

Usage: /usr/bin/python3 touchstone_reader_interop_test.py PATH_TO_tarvo_touchstone_read_values
Exits 1 on the first case that fails, with what failed; a missing scikit-rf is a failure too.
"""

import json
import math
import os
import subprocess
import sys
import tempfile

try:
    import numpy as np
    import skrf
except ImportError as error:
    sys.exit(f"FAIL: {error}: the interop test needs Debian's python3-scikit-rf "
             "(scripts/setup installs it) and runs with /usr/bin/python3")

# name, ports, unit, form, z0, printed magnitude format, tolerance on S (absolute)
CASES = [
    ("two_port_hz_ri_50", 2, "hz", "ri", 50, "{}", 1e-12),
    ("two_port_khz_ma_75", 2, "khz", "ma", 75, "{}", 1e-12),
    ("two_port_mhz_db_50", 2, "mhz", "db", 50, "{}", 1e-12),
    ("two_port_ghz_db_75", 2, "ghz", "db", 75, "{}", 1e-12),
    ("one_port_mhz_ri_75", 1, "mhz", "ri", 75, "{}", 1e-12),
    ("one_port_ghz_db_50", 1, "ghz", "db", 50, "{}", 1e-12),
    # Six digits after the mantissa's point: MA's magnitude carries the rounding.
    ("two_port_mhz_ma_six_digits", 2, "mhz", "ma", 50, "{:.6e}", 5e-7),
]

POINTS = 201


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def known_network(ports, unit, z0, seed):
    rng = np.random.default_rng(seed)
    frequency = skrf.Frequency(0.5, 1500.5, POINTS, unit=unit)
    magnitude = rng.uniform(0.001, 0.99, size=(POINTS, ports, ports))
    magnitude[POINTS // 2, 0, 0] = 1e-7  # a deep null
    angle = rng.uniform(-math.pi, math.pi, size=(POINTS, ports, ports))
    return skrf.Network(frequency=frequency, s=magnitude * np.exp(1j * angle), z0=z0, name="known")


def check_case(program, folder, name, ports, unit, form, z0, printed, tolerance, seed):
    network = known_network(ports, unit, z0, seed)
    path = os.path.join(folder, f"{name}.s{ports}p")
    with open(path, "w") as f:
        f.write(network.write_touchstone(return_string=True, form=form, format_spec_A=printed))
    result = subprocess.run([program, path], capture_output=True, text=True)
    check(result.returncode == 0, f"the reader refused the file: {result.stderr.strip()}")
    read = json.loads(result.stdout)
    check(read["ports"] == ports, f"{read['ports']} ports")
    check(read["reference_ohms"] == [z0] * ports, f"references {read['reference_ohms']}")
    frequencies = np.array(read["frequencies_mhz"])
    check(len(frequencies) == POINTS, f"{len(frequencies)} frequencies of {POINTS}")
    frequency_error = np.max(np.abs(frequencies * 1e6 - network.f) / network.f)
    check(frequency_error <= 1e-15, f"frequencies differ by a relative {frequency_error}")
    values = np.array(read["s"])
    worst = 0.0
    for column, (i, j) in enumerate([(0, 0), (1, 0), (0, 1), (1, 1)]):
        ours = values[:, 2 * column] + 1j * values[:, 2 * column + 1]
        theirs = network.s[:, i, j] if i < ports and j < ports else np.zeros(POINTS)
        error = np.max(np.abs(ours - theirs))
        check(error <= tolerance, f"S{i + 1}{j + 1} differs by {error}")
        worst = max(worst, error)
    return worst


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: touchstone_reader_interop_test.py PATH_TO_tarvo_touchstone_read_values")
    program = sys.argv[1]
    print(f"scikit-rf {skrf.__version__}, numpy {np.__version__}")
    failed = []
    with tempfile.TemporaryDirectory(prefix="tarvo-touchstone-read-") as folder:
        for seed, (name, ports, unit, form, z0, printed, tolerance) in enumerate(CASES):
            try:
                worst = check_case(program, folder, name, ports, unit, form, z0, printed, tolerance, seed)
                print(f"ok   {name}: {POINTS} points, largest |S difference| {worst:.3g}")
            except Failure as failure:
                print(f"FAIL {name}: {failure}")
                failed.append(name)
    if failed:
        sys.exit(f"{len(failed)} of {len(CASES)} cases failed: {', '.join(failed)}")


if __name__ == "__main__":
    main()
