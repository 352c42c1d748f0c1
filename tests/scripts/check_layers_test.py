#!/usr/bin/env python3
"""Runs scripts/check-layers on small source trees: a sound tree passes, one wrong include fails it.

    check_layers_test.py PATH_OF_CHECK_LAYERS
"""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = None

# A tree with a file on every floor, each including what the floors allow, the allowed exceptions
# among them. Keys are paths under the source root; values are the files they include.
SOUND_TREE = {
    "platform/system/Clock.h": [],
    "platform/d3d/Device.h": [],
    "platform/audio/SoundDevice.h": [],
    "platform/particles/ParticleEmitter.h": [],
    "engine/core/KEngineSystem.h": ["platform/system/Clock.h"],
    "engine/core/sound/KSound.cpp": ["platform/audio/SoundDevice.h", "engine/core/KEngineSystem.h"],
    "engine/core/KTrueText.cpp": ["engine/render/KGraphic.h", "engine/core/KRenderMaker.h"],
    "engine/core/KRenderMaker.h": [],
    "engine/render/KGraphic.h": ["engine/core/KEngineSystem.h"],
    "engine/render/KEngineRender.h": [],
    "engine/render/KEngineRender.cpp": ["engine/render/KEngineRender.h", "engine/render/opengl/KGraphicGL.h",
                                        "engine/render/d3d9/KGraphicD3D9.h"],
    "engine/render/opengl/KGraphicGL.h": ["engine/render/KGraphic.h"],
    "engine/render/d3d9/KGraphicD3D9.h": ["platform/d3d/Device.h", "engine/render/opengl/KGraphicGL.h"],
    "framework/core/Buffer.h": ["engine/core/KEngineSystem.h"],
    "framework/ui/widgets/Widget.cpp": ["framework/core/Buffer.h", "framework/app/LarkAppBase.h"],
    "framework/app/LarkAppBase.h": ["framework/ui/widgets/Widget.cpp", "engine/render/KEngineRender.h"],
    "game/app/rules/GameRules.h": ["game/app/xml/CXmlNode.h", "game/app/profile/CUserProfile.h"],
    "game/app/profile/CUserProfile.h": ["game/app/rules/GameRules.h", "framework/core/Buffer.h"],
    "game/app/xml/CXmlNode.h": [],
    "game/app/CGameApp.h": ["framework/app/LarkAppBase.h", "game/app/rules/GameRules.h"],
    "game/app/CGameApp.cpp": ["game/app/CGameApp.h", "game/scenes/CBaseBoard.h", "platform/particles/ParticleEmitter.h"],
    "game/app/CBoardFactory.cpp": ["game/level/CGameBoard.h", "game/town/CTownBoard.h"],
    "game/app/CGameAppDialogs.cpp": ["game/dialogs/COptionsDialog.h"],
    "game/app/widgets/CMyButton.h": ["game/app/CGameApp.h"],
    "game/scenes/CBaseBoard.h": ["game/app/widgets/CMyButton.h", "platform/particles/ParticleEmitter.h"],
    "game/scenes/CBaseBoardFrame.cpp": ["game/scenes/CBaseBoard.h"],
    "game/world/CBuilding.h": ["game/scenes/CBaseBoard.h"],
    "game/world/CBuildingWork.cpp": ["game/world/CBuilding.h"],
    "game/persons/CPerson.h": ["game/world/CBuilding.h"],
    "game/level/CGameBoard.h": ["game/persons/CPerson.h", "game/dialogs/COptionsDialog.h"],
    "game/town/CTownBoard.h": ["game/dialogs/COptionsDialog.h"],
    "game/dialogs/COptionsDialog.h": ["game/town/CTownBoard.h"],
    "main.cpp": ["game/app/CGameApp.h"],
}


def write_tree(root, tree):
    for path, includes in tree.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as text:
            text.write("#pragma once\n\n" + "".join('#include "%s"\n' % include for include in includes))


def run_check(tree):
    with tempfile.TemporaryDirectory() as root:
        write_tree(root, tree)
        result = subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True, cwd=root)
        return result.returncode, result.stderr


class CheckLayers(unittest.TestCase):
    def test_a_sound_tree_with_the_allowed_exceptions_passes(self):
        code, errors = run_check(SOUND_TREE)
        self.assertEqual(code, 0, errors)
        self.assertEqual(errors, "")

    def test_one_wrong_include_fails_with_its_file_line_and_edge(self):
        # (file, planted include, words the failure names)
        cases = [
            ("framework/core/Buffer.h", "framework/ui/widgets/Widget.cpp", "goes up from framework/core"),
            ("framework/core/Buffer.h", "framework/app/LarkAppBase.h", "goes up from framework/core"),
            ("framework/ui/widgets/Widget.cpp", "framework/app/Resources.h", "goes up from framework/ui"),
            ("engine/core/KTrueText.cpp", "engine/render/KEngineRender.h", "goes up from engine/core"),
            ("engine/core/KTrueText.cpp", "engine/render/opengl/KGraphicGL.h", "goes up from engine/core"),
            ("engine/render/KGraphic.h", "engine/render/opengl/KGraphicGL.h", "owned folder"),
            ("framework/core/Buffer.h", "engine/render/d3d9/KGraphicD3D9.h", "owned folder"),
            ("engine/core/KEngineSystem.h", "platform/audio/SoundDevice.h", "owned folder"),
            ("engine/render/KGraphic.h", "platform/d3d/Device.h", "owned folder"),
            ("game/world/CBuilding.h", "platform/particles/ParticleEmitter.h", "owned folder"),
            ("platform/system/Clock.h", "engine/core/KEngineSystem.h", "goes up from platform"),
            ("game/app/rules/GameRules.h", "game/app/CGameApp.h", "goes up from game/app (rules"),
            ("game/app/profile/CUserProfile.h", "game/scenes/CBaseBoard.h", "goes up from game/app (rules"),
            ("game/app/profile/CUserProfile.h", "game/app/widgets/CMyButton.h", "goes up from game/app (rules"),
            ("game/app/CGameApp.h", "game/scenes/CBaseBoard.h", "goes up from game/app (the application"),
            ("game/app/widgets/CMyButton.h", "game/dialogs/COptionsDialog.h", "goes up from game/app (the app"),
            ("game/scenes/CBaseBoard.h", "game/world/CBuilding.h", "goes up from game/scenes"),
            ("game/world/CBuilding.h", "game/level/CGameBoard.h", "goes up from game/world"),
            ("game/world/CBuildingWork.cpp", "game/persons/CPerson.h", "goes up from game/world"),
            ("game/scenes/CBaseBoardFrame.cpp", "game/dialogs/CLevelWinDialog.h", "goes up from game/scenes"),
            ("game/persons/CPerson.h", "game/dialogs/COptionsDialog.h", "goes up from game/persons"),
            ("game/persons/CPerson.h", "game/town/CTownBoard.h", "goes up from game/persons"),
            ("game/level/CGameBoard.h", "main.cpp", "goes up from game/level"),
            ("game/scenes/CBaseBoard.h", "game/scenes/Missing.h", "names no file"),
        ]
        for source, planted, words in cases:
            with self.subTest(source=source, planted=planted):
                tree = {path: list(includes) for path, includes in SOUND_TREE.items()}
                tree.setdefault(planted, [])
                if planted == "game/scenes/Missing.h":
                    del tree[planted]
                tree[source] = tree[source] + [planted]
                line = 3 + len(tree[source]) - 1
                code, errors = run_check(tree)
                self.assertEqual(code, 1, errors)
                failures = [failure for failure in errors.splitlines() if not failure.startswith("check-layers:")]
                self.assertEqual(len(failures), 1, errors)
                self.assertTrue(failures[0].startswith("%s:%d: " % (source, line)), errors)
                self.assertIn(words, failures[0])
                if words != "names no file":
                    self.assertIn("%s -> %s" % (source, planted), failures[0])

    def test_a_folder_outside_the_floors_fails(self):
        tree = dict(SOUND_TREE)
        tree["game/minigames/CShop.cpp"] = ["game/app/CGameApp.h"]
        code, errors = run_check(tree)
        self.assertEqual(code, 1, errors)
        self.assertIn("game/minigames stands on no floor", errors)

    def test_the_exceptions_are_listed_with_their_reasons(self):
        result = subprocess.run([sys.executable, SCRIPT, "--exceptions"], capture_output=True, text=True)
        self.assertEqual(result.returncode, 0)
        self.assertIn("framework/ui/* -> framework/app/LarkAppBase.h", result.stdout)
        for line in result.stdout.splitlines():
            if line.startswith("    "):
                self.assertGreater(len(line.strip()), 20, "each exception gives its reason")


if __name__ == "__main__":
    SCRIPT = os.path.abspath(sys.argv.pop(1))
    unittest.main()
