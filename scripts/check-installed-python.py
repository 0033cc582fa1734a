"""Checks an installed (or unpacked) vekra Python package from the outside:
it is imported from SITE_DIR, loads the VKRB module from PLUGIN_DIR through
its own core library, and reads SAMPLE (the karate-club sample as a .vkrb file).

    /usr/bin/python3 check-installed-python.py SITE_DIR PLUGIN_DIR SAMPLE

Prints one line and exits with 0 when all holds; says what is wrong and exits
with 1 otherwise.
"""
import os
import sys

site, plugin_dir, sample = sys.argv[1:4]
sys.path.insert(0, site)
import vekra  # noqa: E402


def fail(why):
    print("check-installed-python: " + why, file=sys.stderr)
    sys.exit(1)


if os.path.dirname(vekra.__file__) != os.path.join(site, "vekra"):
    fail("vekra was imported from %s, not from %s" % (vekra.__file__, site))
g = vekra.load(sample)
if (g.num_nodes, g.num_edges, len(g.subgraphs)) != (34, 78, 2):
    fail("the sample read as %r" % g)
libraries = [p["library"] for p in vekra.plugins() if p["name"] == "VKRB Import"]
if libraries != [os.path.join(plugin_dir, "libvkrbimport.so")]:
    fail("the VKRB import came from %s, not from %s" % (libraries, plugin_dir))
print("vekra from %s reads the sample: %d nodes, %d edges" % (site, g.num_nodes, g.num_edges))
