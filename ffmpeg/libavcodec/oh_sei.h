/*
 * This file is part of FFmpeg.
 *
 * FFmpeg is free software; you can redistribute it and/or
 * modify it under the terms of the GNU Lesser General Public
 * License as published by the Free Software Foundation; either
 * version 2.1 of the License, or (at your option) any later version.
 *
 * FFmpeg is distributed in the hope that it will be useful,
 * but WITHOUT ANY WARRANTY; without even the implied warranty of
 * MERCHANTABILITY or FITNESS FOR A PARTICULAR PURPOSE.  See the GNU
 * Lesser General Public License for more details.
 *
 * You should have received a copy of the GNU Lesser General Public
 * License along with FFmpeg; if not, write to the Free Software
 * Foundation, Inc., 51 Franklin Street, Fifth Floor, Boston, MA 02110-1301 USA
 */

#ifndef AVCODEC_OH_SEI_H
#define AVCODEC_OH_SEI_H

#include <stdint.h>

#include "avcodec.h"
#include "h2645_parse.h"
#include "h264_ps.h"
#include "h264_sei.h"
#include "hevc/ps.h"
#include "hevc/sei.h"

/* The SEI of one sent packet, exported as frame side data, waiting for the
 * frame of its pts. */
typedef struct OHSEIEntry {
    int64_t pts;
    AVFrame *side_data;
} OHSEIEntry;

typedef struct OHSEIContext {
    struct {
        H264SEIContext sei;
        H264ParamSets ps;
        H2645Packet pkt;
        int is_avc;
        int nal_length_size;
    } h264;
    struct {
        HEVCSEI sei;
        HEVCParamSets ps;
        H2645Packet pkt;
        int is_nalff;
        int nal_length_size;
    } hevc;
    int is_hevc;            ///< the codec parsed last: 1 HEVC, 0 H.264

    OHSEIEntry *entries;    ///< oldest first
    int nb_entries;
} OHSEIContext;

/* Allocates the context and learns the parameter sets of the codec
 * context's extradata (for the VUI of exports only). */
OHSEIContext *ff_oh_sei_alloc(AVCodecContext *avctx);
void ff_oh_sei_free(OHSEIContext **sei);

/**
 * Parse the SEI NAL units of a packet about to be sent with the OS pts
 * (AV_NOPTS_VALUE when the packet has none) and keep them for the frame of
 * that pts. The result may be ignored: a failed parse only loses the
 * packet's SEI.
 */
int ff_oh_sei_parse_h264(OHSEIContext *sei, AVCodecContext *avctx,
                         const AVPacket *pkt, int64_t pts);
int ff_oh_sei_parse_hevc(OHSEIContext *sei, AVCodecContext *avctx,
                         const AVPacket *pkt, int64_t pts);

/**
 * Attach the SEI kept for pts to the frame: the entry of that pts, or the
 * oldest one when packets came without pts.
 */
int ff_oh_sei_to_frame(OHSEIContext *sei, AVFrame *frame, int64_t pts);

/* Drop every SEI still waiting for its frame. */
void ff_oh_sei_flush(OHSEIContext *sei);

#endif /* AVCODEC_OH_SEI_H */
