"""What the scene scripts share: the pieces of scene data that every environment has in the same
form (an interaction zone's trigger, the navigation settings, the fade in at the start) and the
writing of the scene file."""

import json


def action_zone(target, center, size, on_click):
    """The components of an interaction zone: a trigger box (`center`, `size`) whose entry shows
    the action button, and the button's calls (`on_click`) while the player stands in it.
    `target` is the zone's own path in the scene."""
    return [
        {"type": "BoxCollider", "isTrigger": True, "center": center, "size": size},
        {"type": "TriggerEvents", "OnTriggerEnterEvent": [
            {"target": target, "component": "ButtonEventsAssign", "method": "AssignEvents"}]},
        {"type": "ButtonEventsAssign", "OnButtonClick": on_click},
    ]


def navigation_settings():
    """The walkers' navigation mesh settings, the same for every environment."""
    return {"type": "NavMeshSettings", "agentRadius": 0.3, "agentHeight": 1.8,
            "agentClimb": 0.35, "agentSlope": 45, "cellSize": 0.1}


def scene_start_fade():
    """The object that fades the environment in when it has loaded."""
    return {"name": "Scene Start Fade", "components": [
        {"type": "FadeCall", "Mode": 0, "Speed": 1, "wait": 1},
        {"type": "EventTriggers", "OnStartEvent": [
            {"target": "Scene Start Fade", "component": "FadeCall", "method": "Fade"}]}]}


def write_scene(path, scene):
    """Writes the scene in the form every scene file has (two-space JSON, a closing newline)."""
    path.write_text(json.dumps(scene, indent=2, ensure_ascii=False) + "\n", encoding="utf-8")
