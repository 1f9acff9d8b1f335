# Renders a surface with its loops next to its repaired surface to a PNG,
# with Matplotlib (Debian package python3-matplotlib; not needed to build or
# test Loomik). Both meshes are OFF files with triangles only; the loops come
# from the run's JSON record (-j), handle loops green, tunnel loops red
# (loops on the far side show through). The picture in README.md, from the
# noisy sphere of tests/e2e/repair_test.cpp written to noisy.off:
#
#   loomik -s 1 -j -I noisy.off -O noisy --repair noisy_genus0.off
#   python3 scripts/render-repair.py noisy.off noisy_genus0.off loops_noisy.json docs/repair.png 25 -60
import json
import sys

import matplotlib
matplotlib.use('Agg')
import matplotlib.pyplot as plt
import numpy as np
from mpl_toolkits.mplot3d.art3d import Poly3DCollection


def read_off(path):
    lines = [l for l in open(path) if l.strip() and not l.startswith('#')]
    nv, nf = map(int, lines[1].split()[:2])
    vertices = np.array([list(map(float, l.split()[:3])) for l in lines[2:2 + nv]])
    faces = np.array([list(map(int, l.split()[1:4])) for l in lines[2 + nv:2 + nv + nf]])
    return vertices, faces


def draw(ax, vertices, faces, loops, title, elev, azim):
    light = np.array([0.4, -0.6, 0.7])
    light /= np.linalg.norm(light)
    triangles = vertices[faces]
    normals = np.cross(triangles[:, 1] - triangles[:, 0], triangles[:, 2] - triangles[:, 0])
    normals /= np.linalg.norm(normals, axis=1)[:, None] + 1e-12
    shade = 0.35 + 0.65 * np.clip(np.abs(normals @ light), 0, 1)
    colours = np.stack([shade * 0.85, shade * 0.85, shade * 0.9, np.ones_like(shade)], 1)
    ax.add_collection3d(Poly3DCollection(triangles, facecolors=colours, edgecolors='none'))
    for kind, ids in loops:
        p = vertices[ids + [ids[0]]]
        ax.plot(p[:, 0], p[:, 1], p[:, 2], color=(0, 0.7, 0) if kind == 'handle' else (0.8, 0, 0), lw=2.0, zorder=10)
    centre = (vertices.max(0) + vertices.min(0)) / 2
    half = (vertices.max(0) - vertices.min(0)).max() * 0.4
    for setter, c in zip((ax.set_xlim, ax.set_ylim, ax.set_zlim), centre):
        setter(c - half, c + half)
    ax.set_box_aspect((1, 1, 1))
    ax.view_init(elev, azim)
    ax.axis('off')
    ax.set_title(title, fontsize=11)


before_file, after_file, json_file, png_file, elev, azim = sys.argv[1:7]
before, before_faces = read_off(before_file)
after, after_faces = read_off(after_file)
record = json.load(open(json_file))
loops = [(loop['kind'], loop['vertices']) for loop in record['loops']]
genus_after = record['repair']['genus_after']
figure = plt.figure(figsize=(10, 5), dpi=110)
draw(figure.add_subplot(1, 2, 1, projection='3d'), before, before_faces, loops,
     'noisy isosurface, genus %d, with its loops' % record['genus'], float(elev), float(azim))
draw(figure.add_subplot(1, 2, 2, projection='3d'), after, after_faces, [], '--repair: genus %d' % genus_after,
     float(elev), float(azim))
plt.subplots_adjust(left=0, right=1, top=0.93, bottom=0, wspace=0)
plt.savefig(png_file)
