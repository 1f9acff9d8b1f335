# Renders a scene written with --ply to a PNG, headless, with ParaView's
# Python (Debian packages paraview, python3-paraview and xvfb; not needed to
# build or test Loomik):
#
#   xvfb-run -a pvbatch scripts/render-scene.py SCENE.ply OUT.png CAMERA VIEW_UP ZOOM
#
# CAMERA and VIEW_UP are "x,y,z" (the camera looks at the origin from
# CAMERA, then is moved to frame the whole scene), ZOOM > 1 moves it closer.
# The picture in README.md:
#
#   loomik -s 1 -p -I examples/eight.off -O eight
#   xvfb-run -a pvbatch scripts/render-scene.py loops_eight.ply docs/eight.png 0.3,-1,0.35 1,0,0 1.9
import sys

from paraview.simple import *

scene_file, png_file, camera, view_up, zoom = sys.argv[1:6]

def vector(text):
    return [float(c) for c in text.split(',')]

scene = PLYReader(FileNames=[scene_file])
# Smooth shading; edges sharper than the feature angle (the tube edges) stay sharp.
normals = GenerateSurfaceNormals(Input=scene)
normals.FeatureAngle = 60

view = CreateView('RenderView')
view.ViewSize = [720, 400]
view.UseColorPaletteForBackground = 0
view.Background = [1, 1, 1]
view.OrientationAxesVisibility = 0
shown = Show(normals, view)
shown.MapScalars = 0  # the file's own colours, not a colour map
ColorBy(shown, ('POINTS', 'RGB'))
shown.Specular = 0.2

view.CameraPosition = vector(camera)
view.CameraFocalPoint = [0, 0, 0]
view.CameraViewUp = vector(view_up)
view.ResetCamera()
GetActiveCamera().Dolly(float(zoom))
Render(view)
SaveScreenshot(png_file, view, ImageResolution=[720, 400])
