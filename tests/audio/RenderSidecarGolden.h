#pragma once

// The expected sidecar of RenderProvenance.WholeSidecarMatchesTheGoldenText, with LF line ends
// (the file has CRLF).
inline constexpr const char* goldenSidecar = R"({
  "schema": "marrowick.lab_render_provenance.v1",
  "createdAt": "2026-12-31T12:00:00.000+01:00",
  "mixer": "lab-mix-1",
  "output": {
    "file": "Cafe_r12.wav",
    "sha256": "0000000000000000000000000000000000000000000000000000000000000009",
    "format": "wav-float32",
    "sampleRate": 48000,
    "channels": 2,
    "frames": 14400,
    "startFrame": 4800,
    "peak": 0.5,
    "oversAboveFullScale": false
  },
  "project": {
    "projectId": "00000000-0000-4000-8000-000000009999",
    "title": "Cafe Mix",
    "revision": 12
  },
  "policy": "Offline render of a frozen project revision. Monitor volume excluded. No normalisation, limiting, dither or model call. Sources unchanged.",
  "lineage": {
    "kind": "lab_bounce",
    "projectId": "00000000-0000-4000-8000-000000009999",
    "projectRevision": 12,
    "sources": [
      {
        "artifactId": "art-2",
        "sha256": "0000000000000000000000000000000000000000000000000000000000000002",
        "name": "Rain",
        "lane": 1,
        "sourceStartSec": 0.01,
        "sourceEndSec": 0.227687074829932,
        "timelineSec": 0.1,
        "gainDb": 0.5,
        "pan": 0.25,
        "processing": [
          {
            "op": "reverse"
          },
          {
            "op": "fade_in",
            "params": {
              "ms": 10.0,
              "curve": "equal-power"
            }
          },
          {
            "op": "fade_out",
            "params": {
              "ms": 20.0,
              "curve": "equal-power"
            }
          }
        ]
      }
    ]
  },
  "mix": {
    "masterGainDb": -3.0
  }
})";
