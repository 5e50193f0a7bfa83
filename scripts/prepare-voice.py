#!/usr/bin/env python3
"""Prepares a downloaded VITS voice (ONNX model and its .onnx.json) for the
server's neural speech synthesis.

Writes into OUT_DIR:
  model.onnx  the voice with the metadata the runtime reads (sample rate,
              model type, speakers, espeak-ng voice) and with its phoneme
              durations appended to the audio output: the output holds the
              audio samples, then one duration (in frames) per phoneme id,
              then the number of ids, so that the server times the lips from
              the same run that made the sound;
  tokens.txt  one "symbol id" line per phoneme symbol of the voice;
  voice.json  the voice's own settings (inference scales, espeak-ng voice).

Usage: prepare-voice.py MODEL.onnx MODEL.onnx.json OUT_DIR
"""
import json
import os
import sys

import numpy as np
import onnx
from onnx import helper, numpy_helper, TensorProto

FORMAT = 1  # bumped when the layout of the output changes


def durations_node(graph):
    ceils = [n for n in graph.node if n.op_type == "Ceil"]
    if len(ceils) != 1:
        raise SystemExit("prepare-voice: the model has %d Ceil nodes, expected the one "
                         "that rounds the phoneme durations" % len(ceils))
    return ceils[0].output[0]


def append_durations(model):
    graph = model.graph
    audio = graph.output[0].name
    durations = durations_node(graph)
    flat = helper.make_tensor("koutou_flat", TensorProto.INT64, [1], [-1])
    shape = helper.make_tensor("koutou_shape", TensorProto.INT64, [3], [1, 1, -1])
    graph.initializer.extend([flat, shape])
    nodes = [
        helper.make_node("Reshape", [audio, "koutou_flat"], ["koutou_audio_flat"]),
        helper.make_node("Reshape", [durations, "koutou_flat"], ["koutou_durations_flat"]),
        helper.make_node("Shape", ["koutou_durations_flat"], ["koutou_count"]),
        helper.make_node("Cast", ["koutou_count"], ["koutou_count_f"], to=TensorProto.FLOAT),
        helper.make_node("Concat", ["koutou_audio_flat", "koutou_durations_flat", "koutou_count_f"],
                         ["koutou_joined"], axis=0),
        helper.make_node("Reshape", ["koutou_joined", "koutou_shape"], ["output_with_durations"]),
    ]
    graph.node.extend(nodes)
    del graph.output[:]
    graph.output.append(helper.make_tensor_value_info(
        "output_with_durations", TensorProto.FLOAT, [1, 1, "samples"]))


def main():
    if len(sys.argv) != 4:
        raise SystemExit(__doc__)
    model_path, config_path, out_dir = sys.argv[1:]
    with open(config_path, encoding="utf-8") as f:
        config = json.load(f)
    model = onnx.load(model_path)
    append_durations(model)
    meta = {
        "model_type": "vits",
        "comment": "piper",
        "language": config.get("language", {}).get("name_english", "English"),
        "voice": config.get("espeak", {}).get("voice", "en-us"),
        "has_espeak": "1",
        "n_speakers": str(config.get("num_speakers", 1)),
        "sample_rate": str(config["audio"]["sample_rate"]),
        "koutou_durations": str(FORMAT),
    }
    del model.metadata_props[:]
    for key, value in meta.items():
        model.metadata_props.append(onnx.StringStringEntryProto(key=key, value=value))
    os.makedirs(out_dir, exist_ok=True)
    tmp = os.path.join(out_dir, "model.onnx.part")
    onnx.save(model, tmp)
    with open(os.path.join(out_dir, "tokens.txt"), "w", encoding="utf-8") as f:
        for symbol, ids in config["phoneme_id_map"].items():
            f.write("%s %d\n" % (symbol, ids[0]))
    with open(os.path.join(out_dir, "voice.json"), "w", encoding="utf-8") as f:
        json.dump({
            "sample_rate": config["audio"]["sample_rate"],
            "espeak_voice": meta["voice"],
            "noise_scale": config.get("inference", {}).get("noise_scale", 0.667),
            "length_scale": config.get("inference", {}).get("length_scale", 1.0),
            "noise_w": config.get("inference", {}).get("noise_w", 0.8),
            "durations_format": FORMAT,
        }, f, indent=1)
    os.replace(tmp, os.path.join(out_dir, "model.onnx"))


if __name__ == "__main__":
    main()
