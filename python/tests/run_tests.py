"""Runs the vekra package's pytest suite (the ctest test python_package).

    /usr/bin/python3 run_tests.py TESTS_DIR [pytest options]

Exits with 77, which ctest counts as skipped, with one line saying why, when
pytest or NumPy is missing.
"""
import importlib
import sys


def importable(name):
    try:
        importlib.import_module(name)
        return True
    except ImportError:
        return False


missing = [name for name in ("pytest", "numpy") if not importable(name)]
if missing:
    print("python_package: skipped, %s missing (scripts/setup-deps.sh python)" % " and ".join(missing))
    sys.exit(77)

import pytest  # noqa: E402

sys.exit(pytest.main(["-q", "-p", "no:cacheprovider", *sys.argv[1:]]))
