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

#ifndef AVCODEC_OH_VIDEO_DECODER_COMMON_H
#define AVCODEC_OH_VIDEO_DECODER_COMMON_H

#include <pthread.h>
#include <stdatomic.h>
#include <stdbool.h>
#include <stdint.h>
#include <sys/types.h>

#include <native_avcodec_videodecoder.h>

#include "avcodec.h"
#include "oh_sei.h"
#include "oh_video_decoder_queue.h"

/* The output format the OS announced last, kept until the decoding thread
 * applies it to the codec context. */
#define OH_MAX_PENDING_FORMATS 8

typedef struct OHOutputFormat {
    int64_t first_output;   ///< the number of the first output it applies to
    int width, height, stride, slice_height, color_format;
    int crop_top, crop_bottom, crop_left, crop_right;
    int has_crop;
    int color_primaries, color_trc, colorspace, color_range;
} OHOutputFormat;

typedef struct OHDecContext {
    AVCodecContext *avctx;   ///< cleared by close: frames outlive the codec
    atomic_int refcount;
    atomic_int pending;
    const char *mime;
    OH_AVCodec *codec;
    OH_AVFormat *format;
    OHBufferQueue *queue;
    atomic_int error_code;
    OHNativeWindow *surface;
    OHSEIContext *sei;
    int draining;
    int flushing;
    int eos;
    int width, height, stride, slice_height, color_format;
    int crop_top, crop_bottom, crop_left, crop_right;
    int64_t output_count;
    int pts_seen;            ///< a packet with a pts was sent
    bool delay_flush;
    atomic_int serial;

    /* Outputs the OS announced (its thread) and the decoding thread took:
     * a new format applies from the output that follows its announcement. */
    atomic_llong outputs_arrived;
    int64_t outputs_taken;

    /* Guarded by format_lock: announced formats not yet applied, oldest first. */
    pthread_mutex_t format_lock;
    OHOutputFormat new_formats[OH_MAX_PENDING_FORMATS];
    int nb_new_formats;
} OHDecContext;

/* The frame's record of its OS output buffer (data[3]). */
typedef struct OHOutputBuffer {
    OHDecContext *session;
    ssize_t index;
    int64_t pts;
    atomic_int released;
    int serial;
} OHOutputBuffer;

int ff_oh_dec_init(AVCodecContext *avctx, OHDecContext *s, const char *mime,
                   OH_AVFormat *format);

/**
 * Send a packet (size 0: the end of stream). parse_sei is set on the first
 * send of a packet. Returns the bytes taken, AVERROR(EAGAIN) when no input
 * buffer came (or an output became ready first), or an error.
 */
int ff_oh_dec_send(AVCodecContext *avctx, OHDecContext *s, const AVPacket *pkt,
                   int parse_sei);

/* Send parameter sets as one codec-data buffer. */
int ff_oh_dec_send_extradata(AVCodecContext *avctx, OHDecContext *s,
                             const uint8_t *data, int size);

/**
 * Wrap the next output. Waits up to a second only while draining or while
 * the OS holds every input buffer; otherwise answers at once.
 */
int ff_oh_dec_receive(AVCodecContext *avctx, OHDecContext *s, AVFrame *frame);

/* 1 flushed, 0 deferred until the frames are given back, or an error. */
int ff_oh_dec_flush(AVCodecContext *avctx, OHDecContext *s);
int ff_oh_dec_is_flushing(OHDecContext *s);

void ff_oh_dec_unref(OHDecContext *s);
void ff_oh_dec_close(OHDecContext *s);

/* Render an output once; shared by the export and the frames' release. */
int ff_oh_dec_render_output(OHOutputBuffer *out);

#endif /* AVCODEC_OH_VIDEO_DECODER_COMMON_H */
