"""Listening of free talk's replies: is each teacher reply nearer, in
sentence embeddings (sentence-transformers/all-MiniLM-L6-v2 from the model
hub, as its ONNX export Xenova/all-MiniLM-L6-v2: the same weights, run by
onnxruntime, mean-pooled and normalised), to the learner answer it
replies to than to any other answer of the set?

  python listening.py REPLIES.json

REPLIES.json is what bench_dialog writes: {"answers": [...], "<engine>":
[reply per answer], ...}. Needs onnxruntime, tokenizers, numpy and
huggingface_hub (the bench's venv: see README.md).
"""
import json
import sys

import numpy as np
import onnxruntime
import os

from huggingface_hub import snapshot_download
from tokenizers import Tokenizer

MODEL = "Xenova/all-MiniLM-L6-v2"


def embedder():
    folder = snapshot_download(MODEL, allow_patterns=["*.json", "onnx/model.onnx"])
    tokenizer = Tokenizer.from_file(os.path.join(folder, "tokenizer.json"))
    tokenizer.enable_padding()
    tokenizer.enable_truncation(256)
    session = onnxruntime.InferenceSession(os.path.join(folder, "onnx", "model.onnx"),
                                           providers=["CPUExecutionProvider"])
    names = {i.name for i in session.get_inputs()}

    def embed(texts):
        batch = tokenizer.encode_batch(texts)
        ids = np.array([e.ids for e in batch], dtype=np.int64)
        mask = np.array([e.attention_mask for e in batch], dtype=np.int64)
        feed = {"input_ids": ids, "attention_mask": mask}
        if "token_type_ids" in names:
            feed["token_type_ids"] = np.zeros_like(ids)
        hidden = session.run(None, feed)[0]
        pooled = (hidden * mask[..., None]).sum(1) / mask.sum(1, keepdims=True)
        return pooled / np.linalg.norm(pooled, axis=1, keepdims=True)

    return embed


def main():
    replies = json.load(open(sys.argv[1]))
    answers = replies["answers"]
    embed = embedder()
    answer_vectors = embed(answers)
    print(f"\nlistening over {len(answers)} answers (reply nearest its own answer)")
    for engine in [k for k in replies if k not in ("answers",) and isinstance(replies[k], list)
                   and len(replies[k]) == len(answers) and k != "localSuggestions"]:
        similarity = embed(replies[engine]) @ answer_vectors.T
        own = np.diag(similarity)
        others = similarity.copy()
        np.fill_diagonal(others, -np.inf)
        nearest_own = own > others.max(axis=1)
        print(f"  {engine:10s} {nearest_own.sum():3d}/{len(answers)} = "
              f"{100.0 * nearest_own.mean():5.1f} %   (mean similarity to its own answer "
              f"{own.mean():.2f}, to the others {np.mean(similarity[~np.eye(len(answers), dtype=bool)]):.2f})")
        for i in np.flatnonzero(~nearest_own):
            print(f"      missed: {answers[i]!r} -> {replies[engine][i]!r}")


if __name__ == "__main__":
    main()
