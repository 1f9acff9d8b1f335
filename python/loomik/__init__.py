"""Loomik: handle and tunnel loops of triangle meshes."""
