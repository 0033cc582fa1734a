"""Shared fixtures: the karate-club sample as a .vkrb file, made by the built vkrb.

The environment of the ctest test names the files: VEKRA_VKRB (the command),
VEKRA_SAMPLE (data/karate.json).
"""
import json
import os
import pathlib
import subprocess

import pytest

HERE = pathlib.Path(__file__).resolve().parent


def _env_path(name, fallback):
    value = os.environ.get(name)
    return pathlib.Path(value) if value else fallback


VKRB = _env_path("VEKRA_VKRB", HERE.parents[1] / "build" / "bin" / "vkrb")
SAMPLE = _env_path("VEKRA_SAMPLE", HERE.parents[1] / "data" / "karate.json")


@pytest.fixture(scope="session")
def vkrb():
    if not VKRB.exists():
        pytest.fail("the vkrb command is not built: %s" % VKRB)
    return str(VKRB)


@pytest.fixture(scope="session")
def karate_json():
    with open(SAMPLE, encoding="utf-8") as f:
        return json.load(f)


@pytest.fixture(scope="session")
def karate_file(tmp_path_factory, vkrb):
    """data/karate.json converted by the command."""
    path = tmp_path_factory.mktemp("sample") / "karate.vkrb"
    subprocess.run([vkrb, "convert", str(SAMPLE), str(path)], check=True)
    return path


def dump(vkrb, path):
    """The command's JSON dump of a file."""
    out = subprocess.run([vkrb, "dump", str(path)], check=True, capture_output=True)
    return json.loads(out.stdout)
