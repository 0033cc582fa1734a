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


def main():
    missing = [name for name in ("pytest", "numpy") if not importable(name)]
    if missing:
        print("python_package: skipped, %s missing (scripts/setup-deps.sh python)" % " and ".join(missing))
        return 77
    import pytest
    return pytest.main(["-q", "-p", "no:cacheprovider", *sys.argv[1:]])


# Guarded: processes the tests start with multiprocessing's "spawn" import this file again as
# their main module, and must not run the suite themselves.
if __name__ == "__main__":
    sys.exit(main())
