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

#include <string.h>

#include "libavutil/hwcontext.h"
#include "libavutil/hwcontext_oh.h"
#include "libavutil/mathematics.h"
#include "libavutil/mem.h"
#include "libavutil/pixfmt.h"

#include "decode.h"
#include "oh_video_decoder_common.h"

/* Runs one OpenHarmony decoder as a reference-counted session shared by the codec and the frames
   it has output. OS callbacks put free input buffers and finished outputs on two lists; the
   decoding thread pops them, filling inputs in send and wrapping outputs as frames in receive.
   Format changes travel on a separate locked queue, tied to the output they start with. A frame
   gives its OS buffer back when rendered or freed, unless a flush has made that buffer stale,
   which the serial number reveals. The OS decoder is destroyed with the last reference, possibly
   after the codec was closed. */
#define INPUT_WAIT_MS  1000
#define OUTPUT_WAIT_MS 1000

/* A thread may be waiting on either list, so an error has to wake both. */
static void wake_lists(OHDecContext *s)
{
    ff_oh_buffer_list_wake(&s->queue->input);
    ff_oh_buffer_list_wake(&s->queue->output);
}

/* OS callbacks. They log without the codec context: the OS may call after
 * the codec was closed while frames keep the session alive. */
static void oh_on_error(OH_AVCodec *codec, int32_t error_code, void *user_data)
{
    OHDecContext *s = user_data;

    av_log(NULL, AV_LOG_ERROR, "oh video decoder error code=%d\n", error_code);
    /* Stored before the wake, so that a woken thread finds it. Zero stands for "no error", hence
       the replacement value when the OS reports 0. A flush does not clear the code: once failed,
       the session keeps failing. */
    atomic_store(&s->error_code, error_code ? error_code : AV_ERR_UNKNOWN);
    wake_lists(s);
}

/* Reads one integer, or yields the fallback when the key is absent. Callers pass -1 where 0 is a
   valid value, so that absence stays recognisable. */
static int format_int(OH_AVFormat *format, const char *key, int fallback)
{
    int32_t value;

    return OH_AVFormat_GetIntValue(format, key, &value) ? value : fallback;
}

/* Runs on an OS thread, so it touches neither the codec context nor the current size; it only
   queues a description for the decoding thread to apply later. */
static int oh_dec_parse_format(OHDecContext *s, OH_AVFormat *format)
{
    OHOutputFormat f;

    if (!format) {
        av_log(NULL, AV_LOG_ERROR, "Output OHFormat is not set\n");
        return AVERROR(EINVAL);
    }
    f.width           = format_int(format, OH_MD_KEY_WIDTH, 0);
    f.height          = format_int(format, OH_MD_KEY_HEIGHT, 0);
    /* Without a reported stride or slice height the picture is taken to be unpadded. */
    f.stride          = format_int(format, OH_MD_KEY_VIDEO_STRIDE, f.width);
    f.slice_height    = format_int(format, OH_MD_KEY_VIDEO_SLICE_HEIGHT, f.height);
    f.color_format    = format_int(format, OH_MD_KEY_PIXEL_FORMAT, 0);
    f.crop_top        = format_int(format, OH_MD_KEY_VIDEO_CROP_TOP, -1);
    f.crop_bottom     = format_int(format, OH_MD_KEY_VIDEO_CROP_BOTTOM, -1);
    f.crop_left       = format_int(format, OH_MD_KEY_VIDEO_CROP_LEFT, -1);
    f.crop_right      = format_int(format, OH_MD_KEY_VIDEO_CROP_RIGHT, -1);
    /* The crop counts only when all four edges were reported; a partial one is ignored in favour
       of the full size. */
    f.has_crop        = f.crop_top >= 0 && f.crop_bottom >= 0 &&
                        f.crop_left >= 0 && f.crop_right >= 0;
    f.color_primaries = format_int(format, OH_MD_KEY_COLOR_PRIMARIES, -1);
    f.color_trc       = format_int(format, OH_MD_KEY_TRANSFER_CHARACTERISTICS, -1);
    f.colorspace      = format_int(format, OH_MD_KEY_MATRIX_COEFFICIENTS, -1);
    f.color_range     = format_int(format, OH_MD_KEY_RANGE_FLAG, -1);

    /* Outputs are numbered from 1 in order of arrival. After 5 arrivals the new format starts with
       output 6, and the 5 earlier ones keep the old size even if they are still queued. */
    f.first_output = atomic_load(&s->outputs_arrived) + 1;

    pthread_mutex_lock(&s->format_lock);
    if (s->nb_new_formats == OH_MAX_PENDING_FORMATS) {
        /* Far behind: the oldest announcement is overtaken anyway. */
        memmove(s->new_formats, s->new_formats + 1,
                (OH_MAX_PENDING_FORMATS - 1) * sizeof(*s->new_formats));
        s->nb_new_formats--;
    }
    s->new_formats[s->nb_new_formats++] = f;
    pthread_mutex_unlock(&s->format_lock);
    return 0;
}

/* A callback has no way to return an error, so an unusable format is just logged and the previous
   one stays in force. */
static void oh_on_stream_changed(OH_AVCodec *codec, OH_AVFormat *format, void *user_data)
{
    oh_dec_parse_format(user_data, format);
}

static void oh_on_need_input_buffer(OH_AVCodec *codec, uint32_t index,
                                    OH_AVBuffer *buffer, void *user_data)
{
    OHDecContext *s = user_data;

    if (!s)
        return;
    ff_oh_buffer_list_push(&s->queue->input, index, buffer);
    /* A receive waiting because the OS held every input buffer. */
    ff_oh_buffer_list_wake(&s->queue->output);
}

static void oh_on_new_output_buffer(OH_AVCodec *codec, uint32_t index,
                                    OH_AVBuffer *buffer, void *user_data)
{
    OHDecContext *s = user_data;

    if (!s)
        return;
    /* Counted before the push: once the buffer is on the list the decoding thread may take it, and
       the number taken must not run ahead of the number arrived. */
    atomic_fetch_add(&s->outputs_arrived, 1);
    ff_oh_buffer_list_push(&s->queue->output, index, buffer);
    /* A send waiting for an input buffer gives way to the output. */
    ff_oh_buffer_list_wake(&s->queue->input);
}

/* Takes the oldest announced format that applies to the output just taken. */
static int oh_dec_take_format(OHDecContext *s, OHOutputFormat *f)
{
    int found = 0;

    pthread_mutex_lock(&s->format_lock);
    /* Entries are in order of announcement, so checking the first is enough. A format for output 6
       stays queued while outputs_taken is 5 and is handed out once it reaches 6. */
    if (s->nb_new_formats && s->new_formats[0].first_output <= s->outputs_taken) {
        *f = s->new_formats[0];
        memmove(s->new_formats, s->new_formats + 1,
                (s->nb_new_formats - 1) * sizeof(*s->new_formats));
        s->nb_new_formats--;
        found = 1;
    }
    pthread_mutex_unlock(&s->format_lock);
    return found;
}

/* The decoding thread applies what the OS announced before it wraps the
 * first output that came after the announcement: outputs still queued from
 * before keep the old size. */
static void oh_dec_apply_format(AVCodecContext *avctx, OHDecContext *s)
{
    OHOutputFormat f;
    int width, height;

    if (!oh_dec_take_format(s, &f))
        return;
    /* Several announcements may apply to the same output; the last one wins. The call that finds
       nothing leaves f as it was, so f ends up holding the newest. */
    while (oh_dec_take_format(s, &f))
        ;

    s->width        = f.width;
    s->height       = f.height;
    s->stride       = f.stride;
    s->slice_height = f.slice_height;
    s->color_format = f.color_format;
    s->crop_top     = f.crop_top;
    s->crop_bottom  = f.crop_bottom;
    s->crop_left    = f.crop_left;
    s->crop_right   = f.crop_right;

    avctx->pix_fmt = s->surface ? AV_PIX_FMT_OH : AV_PIX_FMT_NV12;
    /* Negative means that the OS did not report the property, and the value already in the codec
       context is kept. The same goes for the three checks below. */
    if (f.color_primaries >= 0)
        avctx->color_primaries = f.color_primaries;
    if (f.color_trc >= 0)
        avctx->color_trc = f.color_trc;
    if (f.colorspace >= 0)
        avctx->colorspace = f.colorspace;
    if (f.color_range >= 0)
        avctx->color_range = f.color_range == OH_COLOR_RANGE_FULL ? AVCOL_RANGE_JPEG
                                                                  : AVCOL_RANGE_MPEG;

    /* Crop edges are inclusive, hence the + 1: left 0 and right 1919 give a width of 1920, top 0
       and bottom 1079 a height of 1080, even if the buffer itself is 1088 lines high. */
    if (f.has_crop) {
        width  = f.crop_right - f.crop_left + 1;
        height = f.crop_bottom - f.crop_top + 1;
    } else {
        width  = f.width;
        height = f.height;
    }
    av_log(avctx, AV_LOG_INFO,
           "Output crop parameters top=%d bottom=%d left=%d right=%d, "
           "resulting dimensions width=%d height=%d\n",
           f.crop_top, f.crop_bottom, f.crop_left, f.crop_right, width, height);
    /* wrap_output() copies these to each frame, so the new size takes effect with the output now
       being handled. */
    avctx->width  = width;
    avctx->height = height;
}

/* Drops one reference and tears the session down with the last one. atomic_fetch_sub() returns the
   old value, so 1 means that this was the last holder. That can be a frame freed on any thread,
   long after close. */
void ff_oh_dec_unref(OHDecContext *s)
{
    if (!s || atomic_fetch_sub(&s->refcount, 1) != 1)
        return;
    /* Destroy returns once no callback runs and none follows. */
    if (s->codec)
        OH_VideoDecoder_Destroy(s->codec);
    /* Freed only after the OS decoder is destroyed, because its callbacks use the queue and the
       format lock. */
    ff_oh_buffer_queue_free(&s->queue);
    ff_oh_sei_free(&s->sei);
    pthread_mutex_destroy(&s->format_lock);
    av_free(s);
}

/* Gives up the codec's own reference. The avctx pointer is cleared first because held frames can
   keep the session alive longer than the codec context. */
void ff_oh_dec_close(OHDecContext *s)
{
    if (!s)
        return;
    s->avctx = NULL;
    ff_oh_dec_unref(s);
}

/* Takes a zeroed session, with delay_flush already set, and leaves it running. On failure the
   session is freed here, so the caller must forget its pointer. */
int ff_oh_dec_init(AVCodecContext *avctx, OHDecContext *s, const char *mime,
                   OH_AVFormat *format)
{
    static const enum AVPixelFormat pix_fmts[] = { AV_PIX_FMT_OH, AV_PIX_FMT_NONE };
    OH_AVCodecCallback callback = {
        .onError           = oh_on_error,
        .onStreamChanged   = oh_on_stream_changed,
        .onNeedInputBuffer = oh_on_need_input_buffer,
        .onNewOutputBuffer = oh_on_new_output_buffer,
    };
    OH_AVCapability *capability;
    int ret;

    s->avctx = avctx;
    atomic_init(&s->refcount, 1);
    atomic_init(&s->pending, 0);
    atomic_init(&s->error_code, 0);
    /* Each flush raises the serial, and a frame remembers the value it was created under. */
    atomic_init(&s->serial, 1);
    atomic_init(&s->outputs_arrived, 0);
    /* Freed directly, because ff_oh_dec_unref() would destroy a mutex that does not exist. From
       here on a failure can go through the normal unref. */
    if (pthread_mutex_init(&s->format_lock, NULL)) {
        av_free(s);
        return AVERROR(ENOMEM);
    }

    /* The window is taken only if the caller accepts AV_PIX_FMT_OH and supplied an "oh" device.
       Otherwise surface stays NULL: the start can still succeed, but ff_oh_dec_receive() gives
       pictures back and returns an error. */
    ret = ff_get_format(avctx, pix_fmts);
    if (ret == AV_PIX_FMT_OH && avctx->hw_device_ctx) {
        AVHWDeviceContext *device = (AVHWDeviceContext *)avctx->hw_device_ctx->data;
        if (device->type == AV_HWDEVICE_TYPE_OH && device->hwctx) {
            AVOHDeviceContext *oh = device->hwctx;
            s->surface = oh->native_window;
            av_log(avctx, AV_LOG_INFO, "Using native window %p\n", s->surface);
        }
    }

    s->sei = ff_oh_sei_alloc(avctx);
    if (!s->sei)
        goto fail;

    capability = OH_AVCodec_GetCapability(mime, false);
    if (!capability) {
        av_log(avctx, AV_LOG_WARNING, "Unsupported or unknown capability\n");
        goto fail;
    }
    s->codec = OH_VideoDecoder_CreateByName(OH_AVCapability_GetName(capability));
    if (!s->codec) {
        av_log(avctx, AV_LOG_WARNING, "Unsupported or unknown profile\n");
        goto fail;
    }

    /* Must exist before the callbacks are registered, since they push into it without checking. */
    s->queue = ff_oh_buffer_queue_alloc();
    if (!s->queue)
        goto fail;
    ret = OH_VideoDecoder_RegisterCallback(s->codec, callback, s);
    if (ret) {
        av_log(avctx, AV_LOG_WARNING, "OH Video decoder register callback error=%d\n", ret);
        goto fail;
    }

    s->mime = mime;
    ret = OH_VideoDecoder_Configure(s->codec, format);
    if (ret) {
        av_log(avctx, AV_LOG_ERROR, "Failed to configure codec %s (error_code = %d)\n", mime, ret);
        goto fail;
    }
    /* The window is attached after configure and before prepare; the OS expects it to be known by
       the time the decoder is prepared. */
    if (s->surface) {
        ret = OH_VideoDecoder_SetSurface(s->codec, s->surface);
        if (ret) {
            av_log(avctx, AV_LOG_ERROR, "Failed to set surface error (error_code = %d)\n", ret);
            goto fail;
        }
    }
    ret = OH_VideoDecoder_Prepare(s->codec);
    if (ret) {
        av_log(avctx, AV_LOG_ERROR, "Failed to prepare codec %s (error_code = %d)\n", mime, ret);
        goto fail;
    }
    /* Comes last: from the start on, the OS hands out buffers through the callbacks, so everything
       they use has to be ready. */
    ret = OH_VideoDecoder_Start(s->codec);
    if (ret) {
        av_log(avctx, AV_LOG_ERROR, "Failed to start codec %s (error_code = %d)\n", mime, ret);
        goto fail;
    }
    av_log(avctx, AV_LOG_INFO, "OH Video Decoder %p started successfully\n", s);
    return 0;

/* The session still has its single initial reference here, so the unref destroys whatever was
   created so far. */
fail:
    av_log(avctx, AV_LOG_ERROR, "OH Video Decoder %p failed to start\n", s);
    s->avctx = NULL;
    ff_oh_dec_unref(s);
    return AVERROR_EXTERNAL;
}

/* Ends a wait for an input buffer when an output is ready. The OS may not free an input until its
   outputs are taken, so going on waiting could stall both sides until the timeout. */
static int input_wait_stop(void *opaque)
{
    OHDecContext *s = opaque;

    return atomic_load(&s->error_code) || ff_oh_buffer_list_count(&s->queue->output) > 0;
}

/* Used where the input is needed regardless of waiting outputs: for the parameter sets and for the
   end-of-stream signal. */
static int error_wait_stop(void *opaque)
{
    OHDecContext *s = opaque;

    return atomic_load(&s->error_code) != 0;
}

/* Ends a wait for output once an input buffer is free, so that the caller can feed more data.
   While draining there is nothing left to feed, so free inputs no longer matter. */
static int output_wait_stop(void *opaque)
{
    OHDecContext *s = opaque;

    return atomic_load(&s->error_code) ||
           (!s->draining && ff_oh_buffer_list_count(&s->queue->input) > 0);
}

/* Turns an error reported on an OS thread into a return value on the decoding thread. */
static int check_error(AVCodecContext *avctx, OHDecContext *s)
{
    int error_code = atomic_load(&s->error_code);

    if (error_code) {
        av_log(avctx, AV_LOG_ERROR, "Decoder has been occur error code=%d\n", error_code);
        return AVERROR_EXTERNAL;
    }
    return 0;
}

/* A popped input buffer that cannot be used is the next one to use. */
static int give_input_back(OHDecContext *s, const OHBufferInfo *info)
{
    /* The OS does not hand the same input buffer out again until it has been pushed, so dropping
       it here would lose it. The fixed return value lets callers give back and fail in one
       statement. */
    ff_oh_buffer_list_push_front(&s->queue->input, info);
    return AVERROR_EXTERNAL;
}

/* Copies one piece of data into a popped input buffer and queues it to the OS. The caller must
   keep size within the buffer's capacity; data may be NULL only when size is 0. On failure the
   buffer goes back on the list. */
static int fill_input(AVCodecContext *avctx, OHDecContext *s, const OHBufferInfo *info,
                      const uint8_t *data, int size, int64_t pts, uint32_t flags)
{
    OH_AVCodecBufferAttr attr;
    uint8_t *addr;
    int ret;

    ret = OH_AVBuffer_GetBufferAttr(info->buffer, &attr);
    if (ret) {
        av_log(avctx, AV_LOG_ERROR, "Failed to get decode buffer attr=%d\n", ret);
        return give_input_back(s, info);
    }
    addr = OH_AVBuffer_GetAddr(info->buffer);
    if (!addr) {
        av_log(avctx, AV_LOG_ERROR, "Failed to get decode buffer addr=NULL\n");
        return give_input_back(s, info);
    }
    /* The end-of-stream buffer has no bytes and passes NULL, which must not reach memcpy(). */
    if (size)
        memcpy(addr, data, size);

    attr.pts    = pts;
    attr.size   = size;
    attr.offset = 0;
    attr.flags  = flags;
    /* The attributes have to be in place before the push, since after it the buffer belongs to the
       OS. */
    ret = OH_AVBuffer_SetBufferAttr(info->buffer, &attr);
    if (ret) {
        av_log(avctx, AV_LOG_ERROR, "Failed to set buffer attr error_code=%d\n", ret);
        return give_input_back(s, info);
    }
    ret = OH_VideoDecoder_PushInputBuffer(s->codec, info->index);
    if (ret) {
        av_log(avctx, AV_LOG_ERROR, "Failed to push input buffer error_code=%d\n", ret);
        return give_input_back(s, info);
    }
    return 0;
}

/* Yields a positive capacity or an error. Zero must count as an error: a piece of 0 bytes would
   never move the send loops forward. */
static int input_capacity(AVCodecContext *avctx, OHDecContext *s, const OHBufferInfo *info)
{
    int capacity = OH_AVBuffer_GetCapacity(info->buffer);

    if (capacity <= 0) {
        av_log(avctx, AV_LOG_ERROR, "Input buffer %u has no capacity\n", info->index);
        return give_input_back(s, info);
    }
    return capacity;
}

/* Returns the number of bytes taken, which may be less than the packet holds, 0 for an
   end-of-stream signal, or a negative error. AVERROR(EAGAIN) means that no byte was taken and the
   same packet should be offered again. */
int ff_oh_dec_send(AVCodecContext *avctx, OHDecContext *s, const AVPacket *pkt,
                   int parse_sei)
{
    OHBufferInfo info;
    int64_t pts = 0;
    int offset = 0;
    int ret;

    if ((ret = check_error(avctx, s)) < 0)
        return ret;
    if (s->flushing) {
        av_log(avctx, AV_LOG_ERROR, "Decoder is flushing and cannot accept new buffer "
               "until all output buffers have been released\n");
        return AVERROR_EXTERNAL;
    }
    /* After the end signal, another empty packet is accepted silently until the OS has confirmed
       the end; data, or anything after that confirmation, gets AVERROR_EOF. A flush lifts this
       state. */
    if (s->draining)
        /* A second end of stream queues nothing. */
        return (s->eos || pkt->size) ? AVERROR_EOF : 0;

    if (!pkt->size) {
        if (!ff_oh_buffer_list_pop(&s->queue->input, &info, INPUT_WAIT_MS, error_wait_stop, s))
            return check_error(avctx, s) < 0 ? AVERROR_EXTERNAL : AVERROR(EAGAIN);
        av_log(avctx, AV_LOG_DEBUG, "Sending End Of Stream signal\n");
        ret = fill_input(avctx, s, &info, NULL, 0, 0, AVCODEC_BUFFER_FLAGS_EOS);
        if (ret < 0)
            return ret;
        av_log(avctx, AV_LOG_DEBUG, "Queued empty EOS input buffer %u with flags=%d\n",
               info.index, AVCODEC_BUFFER_FLAGS_EOS);
        /* Set only once the OS has accepted the signal, so a failed or timed-out attempt can be
           repeated. */
        s->draining = 1;
        return 0;
    }

    if (pkt->pts == AV_NOPTS_VALUE) {
        av_log(avctx, AV_LOG_WARNING, "Input packet is missing PTS\n");
    } else {
        /* Tells wrap_output() that output timestamps have a meaning. It stays set across a flush. */
        s->pts_seen = 1;
        pts = pkt->pts;
        /* The OS works in microseconds. With a 1/90000 time base, 180000 becomes 2000000;
           wrap_output() converts it back. Without a time base the value passes through unchanged. */
        if (avctx->pkt_timebase.num && avctx->pkt_timebase.den)
            pts = av_rescale_q(pts, avctx->pkt_timebase, AV_TIME_BASE_Q);
    }

    if (parse_sei) {
        /* SEI is filed under the same converted timestamp that the OS returns with the picture,
           which is what ff_oh_sei_to_frame() is later given. A missing timestamp is passed on as
           missing, not as the 0 sent to the OS. */
        const int64_t sei_pts = pkt->pts == AV_NOPTS_VALUE ? AV_NOPTS_VALUE : pts;
        if (avctx->codec_id == AV_CODEC_ID_HEVC)
            ff_oh_sei_parse_hevc(s->sei, avctx, pkt, sei_pts);
        else
            ff_oh_sei_parse_h264(s->sei, avctx, pkt, sei_pts);
    }

    /* A packet larger than one input buffer is spread over several. With a capacity of 4096, 10000
       bytes go out as 4096, 4096 and 1808, each with the same timestamp and flags. */
    while (offset < pkt->size) {
        int size;

        if (!ff_oh_buffer_list_pop(&s->queue->input, &info, INPUT_WAIT_MS, input_wait_stop, s)) {
            /* Progress is reported before any error, so the caller does not send these bytes
               twice; an error shows up at the next call. */
            if (offset)
                return offset;
            return check_error(avctx, s) < 0 ? AVERROR_EXTERNAL : AVERROR(EAGAIN);
        }
        if ((size = input_capacity(avctx, s, &info)) < 0)
            return size;
        size = FFMIN(size, pkt->size - offset);
        ret = fill_input(avctx, s, &info, pkt->data + offset, size, pts,
                         (pkt->flags & AV_PKT_FLAG_KEY) ? AVCODEC_BUFFER_FLAGS_SYNC_FRAME : 0);
        if (ret < 0)
            return ret;
        av_log(avctx, AV_LOG_TRACE, "harmony-decoder:Queued input buffer %u size=%d ts=%"PRId64"\n",
               info.index, size, pts);
        offset += size;
    }
    return offset;
}

/* Queues the whole block or fails; there is no partial result. It runs after a start, when the OS
   may not have delivered an input buffer yet, hence the wait for each piece. */
int ff_oh_dec_send_extradata(AVCodecContext *avctx, OHDecContext *s,
                             const uint8_t *data, int size)
{
    OHBufferInfo info;
    int offset = 0;
    int ret;

    while (offset < size) {
        int capacity, part;

        if ((ret = check_error(avctx, s)) < 0)
            return ret;
        if (!ff_oh_buffer_list_pop(&s->queue->input, &info, INPUT_WAIT_MS, error_wait_stop, s)) {
            av_log(avctx, AV_LOG_ERROR, "No input buffer for the parameter sets\n");
            return AVERROR_EXTERNAL;
        }
        if ((capacity = input_capacity(avctx, s, &info)) < 0)
            return capacity;
        av_log(avctx, AV_LOG_DEBUG, "Inputbuffer capacity size=%d capacity_size and it's "
               "buffer size is enough for data\n", capacity);
        part = FFMIN(capacity, size - offset);
        /* The codec-data flag marks the bytes as parameter sets rather than a picture, so the
           timestamp 0 has no effect on frame order. */
        ret = fill_input(avctx, s, &info, data + offset, part, 0, AVCODEC_BUFFER_FLAGS_CODEC_DATA);
        if (ret < 0)
            return ret;
        av_log(avctx, AV_LOG_TRACE, "Queued input extradata %u size=%d ts=%d\n",
               info.index, part, 0);
        offset += part;
    }
    return 0;
}

int ff_oh_dec_render_output(OHOutputBuffer *out)
{
    OHDecContext *s = out->session;
    int ret;

    /* Rendering and freeing the frame compete for the buffer. atomic_fetch_add() returns the old
       value, so only the first of them sees 0 and goes on to the OS. */
    if (atomic_fetch_add(&out->released, 1))
        return 0;
    /* The OS forgot every buffer at the flush. */
    if (!s->delay_flush && out->serial != atomic_load(&s->serial))
        return 0;

    /* Lowered here because oh_buffer_release() will skip its own decrement for a buffer that was
       rendered. */
    atomic_fetch_sub(&s->pending, 1);
    ret = OH_VideoDecoder_RenderOutputBuffer(s->codec, out->index);
    av_log(NULL, ret ? AV_LOG_ERROR : AV_LOG_DEBUG,
           "harmony-decoder:Releasing output buffer %zd (%p) ts=%"PRId64" on free() "
           "[%d pending] error_code=%d\n",
           out->index, out, out->pts, atomic_load(&s->pending), ret);
    return ret ? AVERROR_EXTERNAL : 0;
}

/* The free callback of a frame's buf[0]; any thread, any time. */
static void oh_buffer_release(void *opaque, uint8_t *data)
{
    OHOutputBuffer *out = opaque;
    OHDecContext *s = out->session;

    /* Same two checks as in rendering. After a flush the old index may stand for a different
       buffer, so a frame of serial 1 leaves the OS alone once the serial is 2. With delay_flush no
       frame outlives a flush, and the serial need not match. */
    if (!atomic_fetch_add(&out->released, 1) &&
        (s->delay_flush || out->serial == atomic_load(&s->serial))) {
        int ret;

        atomic_fetch_sub(&s->pending, 1);
        /* The frame was dropped without being rendered: the buffer returns to the OS and nothing
           is shown. */
        ret = OH_VideoDecoder_FreeOutputBuffer(s->codec, out->index);
        av_log(NULL, ret ? AV_LOG_ERROR : AV_LOG_DEBUG,
               "harmony-decoder:Releasing output buffer %zd (%p) ts=%"PRId64" on free() "
               "[%d pending] error_code=%d\n",
               out->index, out, out->pts, atomic_load(&s->pending), ret);
    }
    /* Last use of the session, as this may destroy it. It has to follow the OS call above, which
       needs the codec. */
    ff_oh_dec_unref(s);
    av_free(out);
}

/* Fills the frame from the codec context and ties the OS buffer to its lifetime. If that fails,
   the buffer goes straight back to the OS, since no frame exists to return it later. */
static int wrap_output(AVCodecContext *avctx, OHDecContext *s, AVFrame *frame,
                       const OHBufferInfo *info, const OH_AVCodecBufferAttr *attr)
{
    OHOutputBuffer *out;

    frame->width  = avctx->width;
    frame->height = avctx->height;
    frame->format = avctx->pix_fmt;
    frame->sample_aspect_ratio = avctx->sample_aspect_ratio;
    /* A stream without timestamps was sent with 0 for each: its frames
     * carry none either, so the caller can place them by frame rate. */
    frame->pts = attr->pts;
    if (!s->pts_seen)
        frame->pts = AV_NOPTS_VALUE;
    else if (avctx->pkt_timebase.num && avctx->pkt_timebase.den)
        frame->pts = av_rescale_q(attr->pts, AV_TIME_BASE_Q, avctx->pkt_timebase);
    frame->pkt_dts         = AV_NOPTS_VALUE;
    frame->color_range     = avctx->color_range;
    frame->color_primaries = avctx->color_primaries;
    frame->color_trc       = avctx->color_trc;
    frame->colorspace      = avctx->colorspace;

    out = av_mallocz(sizeof(*out));
    if (!out)
        goto fail;
    out->session = s;
    out->index   = info->index;
    out->pts     = attr->pts;
    /* Records which flush period the index belongs to. */
    out->serial  = atomic_load(&s->serial);
    atomic_init(&out->released, 0);

    /* The buffer has no data of its own; it exists for its free callback. References to the frame
       share it, so the callback runs once, when the last of them is gone. */
    frame->buf[0] = av_buffer_create(NULL, 0, oh_buffer_release, out, AV_BUFFER_FLAG_READONLY);
    if (!frame->buf[0]) {
        av_free(out);
        goto fail;
    }
    /* Taken only once the free callback is in place, because that callback is what drops it. A
       failure above therefore has no reference to undo. */
    atomic_fetch_add(&s->refcount, 1);
    frame->data[3] = (uint8_t *)out;
    ff_oh_sei_to_frame(s->sei, frame, attr->pts);

    atomic_fetch_add(&s->pending, 1);
    av_log(avctx, AV_LOG_DEBUG,
           "harmony-decoder:Wrapping output buffer %u (%p) ts=%"PRId64" [%d pending]\n",
           info->index, out, attr->pts, atomic_load(&s->pending));
    s->output_count++;
    return 0;

fail:
    av_log(avctx, AV_LOG_ERROR, "Failed to wrap OH video decoder buffer\n");
    OH_VideoDecoder_FreeOutputBuffer(s->codec, info->index);
    return AVERROR(ENOMEM);
}

/* Returns 0 with a filled frame, AVERROR(EAGAIN) when input should be sent first, AVERROR_EOF once
   the drained stream has ended, or another error. */
int ff_oh_dec_receive(AVCodecContext *avctx, OHDecContext *s, AVFrame *frame)
{
    OH_AVCodecBufferAttr attr;
    OHBufferInfo info;
    int timeout, ret;

    if ((ret = check_error(avctx, s)) < 0)
        return ret;
    if (s->draining && s->eos)
        return AVERROR_EOF;

    /* Wait only when no input buffer could be filled instead. */
    timeout = (s->draining || !ff_oh_buffer_list_count(&s->queue->input)) ? OUTPUT_WAIT_MS : -1;
    if (!ff_oh_buffer_list_pop(&s->queue->output, &info, timeout, output_wait_stop, s)) {
        if ((ret = check_error(avctx, s)) < 0)
            return ret;
        return AVERROR(EAGAIN);
    }

    /* Counts each popped output, including end markers and failed ones, because outputs_arrived
       counts them too. Skipping one would make later formats apply too late. */
    s->outputs_taken++;
    ret = OH_AVBuffer_GetBufferAttr(info.buffer, &attr);
    if (ret) {
        av_log(avctx, AV_LOG_ERROR, "Failed to pop output buffer error_code=%d\n", ret);
        OH_VideoDecoder_FreeOutputBuffer(s->codec, info.index);
        return AVERROR_EXTERNAL;
    }
    av_log(avctx, AV_LOG_TRACE, "Got output buffer %u offset=%d size=%d pts=%"PRId64" flags=%u\n",
           info.index, attr.offset, attr.size, attr.pts, attr.flags);

    if (attr.flags & AVCODEC_BUFFER_FLAGS_EOS) {
        /* If the flagged buffer also holds a picture, that picture is still delivered below and a
           draining session reports AVERROR_EOF on the next call. */
        s->eos = 1;
        if (!attr.size) {
            /* The end marker carries no picture: give it back. */
            OH_VideoDecoder_FreeOutputBuffer(s->codec, info.index);
            return s->draining ? AVERROR_EOF : AVERROR(EAGAIN);
        }
    }

    if (!s->surface) {
        av_log(avctx, AV_LOG_ERROR, "Failed to wrap MediaCodec buffer\n");
        OH_VideoDecoder_FreeOutputBuffer(s->codec, info.index);
        return -1;
    }

    /* Has to come before the wrap, which copies size and colour properties from the codec context. */
    oh_dec_apply_format(avctx, s);
    return wrap_output(avctx, s, frame, &info, &attr);
}

int ff_oh_dec_is_flushing(OHDecContext *s)
{
    return s->flushing;
}

/* Returns 1 when the OS decoder was flushed and restarted, 0 when the flush was put off, or a
   negative error. */
int ff_oh_dec_flush(AVCodecContext *avctx, OHDecContext *s)
{
    int ret;

    /* A count other than 1 means that frames still hold the session. The flag makes sends fail
       until the receive callback calls this again with the frames released. */
    if (s->surface && s->delay_flush && atomic_load(&s->refcount) != 1) {
        s->flushing = 1;
        return 0;
    }

    /* Clearing draining and eos lets a session that had reached its end accept packets again. */
    s->output_count = 0;
    s->flushing     = 0;
    s->draining     = 0;
    s->eos          = 0;
    /* Raised before the OS flush, so that without delay_flush a frame released from now on no
       longer hands its old index to the OS. */
    atomic_fetch_add(&s->serial, 1);
    /* Frames from before the flush skip their decrement, so the count has to restart at zero. */
    atomic_store(&s->pending, 0);

    /* The OS forgets every buffer it handed out; no callback of before
     * follows the flush. */
    ret = OH_VideoDecoder_Flush(s->codec);
    if (ret) {
        av_log(avctx, AV_LOG_ERROR, "Failed to flush codec error=%d\n", ret);
        return AVERROR_EXTERNAL;
    }
    /* The listed indexes are void after the flush. Clearing comes before the restart, which brings
       new buffers that must not be thrown away. */
    ff_oh_buffer_list_clear(&s->queue->input);
    ff_oh_buffer_list_clear(&s->queue->output);
    /* The dropped outputs count as taken: a format announced meanwhile
     * applies to the next output. */
    s->outputs_taken = atomic_load(&s->outputs_arrived);
    /* Queued formats survive the flush. With 10 outputs arrived and 7 taken, a format for output 9
       is still waiting; the next output taken is number 11, so it applies then. */
    pthread_mutex_lock(&s->format_lock);
    for (int i = 0; i < s->nb_new_formats; i++)
        s->new_formats[i].first_output = FFMIN(s->new_formats[i].first_output,
                                                s->outputs_taken + 1);
    pthread_mutex_unlock(&s->format_lock);
    /* Side data kept for packets whose pictures were dropped must not end up on later frames. */
    ff_oh_sei_flush(s->sei);

    /* A flushed decoder stays idle until it is started again; only then do the callbacks deliver
       fresh input buffers. */
    ret = OH_VideoDecoder_Start(s->codec);
    if (ret) {
        av_log(avctx, AV_LOG_ERROR, "Failed to restart codec after flush codec error=%d\n", ret);
        return AVERROR_EXTERNAL;
    }
    av_log(avctx, AV_LOG_DEBUG, "harmony-decoder:oh_decoder_flush_codec flush success\n");
    return 1;
}
