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

#include "config_components.h"

#include <string.h>

#include "libavutil/mem.h"
#include "libavutil/opt.h"

#include "avcodec.h"
#include "codec_internal.h"
#include "decode.h"
#include "h264_parse.h"
#include "h264_ps.h"
#include "hevc/parse.h"
#include "hevc/ps.h"
#include "hwconfig.h"
#include "oh_video_decoder.h"
#include "oh_video_decoder_common.h"

// Connects FFmpeg's decoder callbacks to an OpenHarmony decoding session driven through the
// ff_oh_dec_* functions. Init describes the stream, starts the session and sends it the parameter
// sets found in extradata. Receive then alternates between taking a finished output and feeding
// the next packet, and a packet that did not fit whole stays in buffered_pkt until its remaining
// bytes are sent. Flush drops that packet and restarts the session; close gives up the decoder's
// hold on the session, which frames may still share. Receive and flush use the session pointer
// unchecked, so they need an init that succeeded.
typedef struct OHVideoDecContext {
    // Must stay the first member: AVOptions treats priv_data as an object that begins with a
    // pointer to its AVClass.
    AVClass *avclass;
    OHDecContext *session;
    // Packet being sent. Its data and size move forward as bytes are consumed, and size 0 means
    // that a new packet has to be fetched.
    AVPacket buffered_pkt;
    int delay_flush;
    int buffered_sei_done;  ///< the buffered packet's SEI was parsed
} OHVideoDecContext;

// Turns one stored parameter set into a start-code NAL unit in a new buffer, which the caller
// frees. On failure *out and *out_size are left untouched.
static int oh_ps_to_nalu(const uint8_t *src, int src_size, uint8_t **out, int *out_size)
{
    static const uint8_t nalu_header[] = { 0x00, 0x00, 0x00, 0x01 };
    uint8_t *p;
    int zeros = 0, n = sizeof(nalu_header);

    /* Room for one emulation prevention byte per two source bytes. */
    p = av_malloc(sizeof(nalu_header) + src_size + src_size / 2 + 1);
    if (!p)
        return AVERROR(ENOMEM);
    memcpy(p, nalu_header, sizeof(nalu_header));
    for (int i = 0; i < src_size; i++) {
        // Two zeros followed by a byte of 0 to 3 could be read as a start code or an escape, so a
        // 3 goes in between: 00 00 01 becomes 00 00 03 01. The zero count restarts after the
        // inserted byte, so 00 00 00 00 becomes 00 00 03 00 00.
        if (zeros == 2 && src[i] <= 3) {
            p[n++] = 0x03;
            zeros  = 0;
        }
        p[n++] = src[i];
        zeros  = src[i] ? 0 : zeros + 1;
    }
    *out      = p;
    *out_size = n;
    return 0;
}

// Parses extradata into temporary parameter sets, copies profile and level to the codec context,
// then sends the SPS and the PPS in separate calls. Missing extradata, or extradata without a
// usable pair, is no error: the sets may still come inside the packets.
static int oh_h264_set_extradata(AVCodecContext *avctx, OHDecContext *session)
{
    H264ParamSets ps = { 0 };
    const PPS *pps = NULL;
    const SPS *sps = NULL;
    uint8_t *data = NULL;
    int data_size, is_avc = 0, nal_length_size = 0;
    int ret;

    if (!avctx->extradata || avctx->extradata_size <= 0)
        return 0;

    ret = ff_h264_decode_extradata(avctx->extradata, avctx->extradata_size,
                                   &ps, &is_avc, &nal_length_size, 0, avctx);
    if (ret < 0)
        goto done;

    // The PPS with the lowest id is chosen, and the SPS is the one it refers to, so the two belong
    // together.
    for (int i = 0; i < MAX_PPS_COUNT && !pps; i++)
        pps = ps.pps_list[i];
    if (pps)
        sps = ps.sps_list[pps->sps_id];

    if (pps && sps) {
        avctx->profile = ff_h264_get_profile(sps);
        avctx->level   = sps->level_idc;

        // The SPS goes first because the PPS refers to it.
        if ((ret = oh_ps_to_nalu(sps->data, sps->data_size, &data, &data_size)) < 0)
            goto done;
        ret = ff_oh_dec_send_extradata(avctx, session, data, data_size);
        // The bytes were copied into OS input buffers by the send, so the block can go at once;
        // av_freep also clears the pointer for the second set.
        av_freep(&data);
        if (ret < 0)
            goto done;
        if ((ret = oh_ps_to_nalu(pps->data, pps->data_size, &data, &data_size)) < 0)
            goto done;
        ret = ff_oh_dec_send_extradata(avctx, session, data, data_size);
        av_freep(&data);
    } else {
        // An avc1 or avc2 stream is expected to carry its parameter sets in extradata, so only
        // there is their absence worth a warning.
        const int warn = is_avc && (avctx->codec_tag == MKTAG('a','v','c','1') ||
                                    avctx->codec_tag == MKTAG('a','v','c','2'));
        av_log(avctx, warn ? AV_LOG_WARNING : AV_LOG_DEBUG,
               "Could not extract PPS/SPS from extradata\n");
        ret = 0;
    }

done:
    ff_h264_ps_uninit(&ps);
    return ret;
}

// HEVC counterpart of the H.264 function: it needs a VPS as well, and it sends the three sets
// joined in one block rather than one by one. The pointers start as NULL so that the shared
// cleanup works from whichever step failed.
static int oh_hevc_set_extradata(AVCodecContext *avctx, OHDecContext *session)
{
    HEVCParamSets ps = { 0 };
    HEVCSEI sei = { 0 };
    const HEVCVPS *vps = NULL;
    const HEVCPPS *pps = NULL;
    const HEVCSPS *sps = NULL;
    uint8_t *vps_data = NULL, *sps_data = NULL, *pps_data = NULL, *data = NULL;
    int vps_size, sps_size, pps_size, is_nalff = 0, nal_length_size = 0;
    int ret;

    if (!avctx->extradata || avctx->extradata_size <= 0)
        return 0;

    ret = ff_hevc_decode_extradata(avctx->extradata, avctx->extradata_size,
                                   &ps, &sei, &is_nalff, &nal_length_size, 0, 1, avctx);
    if (ret < 0)
        goto done;

    for (int i = 0; i < HEVC_MAX_VPS_COUNT && !vps; i++)
        vps = ps.vps_list[i];
    for (int i = 0; i < HEVC_MAX_PPS_COUNT && !pps; i++)
        pps = ps.pps_list[i];
    if (pps)
        sps = ps.sps_list[pps->sps_id];

    if (vps && pps && sps) {
        avctx->profile = sps->ptl.general_ptl.profile_idc;
        avctx->level   = sps->ptl.general_ptl.level_idc;

        // The chain stops at the first failure with ret holding its error; the sets converted
        // before it are freed at done.
        if ((ret = oh_ps_to_nalu(vps->data, vps->data_size, &vps_data, &vps_size)) < 0 ||
            (ret = oh_ps_to_nalu(sps->data, sps->data_size, &sps_data, &sps_size)) < 0 ||
            (ret = oh_ps_to_nalu(pps->data, pps->data_size, &pps_data, &pps_size)) < 0)
            goto done;
        data = av_malloc(vps_size + sps_size + pps_size);
        if (!data) {
            ret = AVERROR(ENOMEM);
            goto done;
        }
        // Order in the block is VPS, SPS, PPS, so that each set follows the one it refers to. With
        // sizes 28, 45 and 11 they start at 0, 28 and 73, and 84 bytes are sent.
        memcpy(data, vps_data, vps_size);
        memcpy(data + vps_size, sps_data, sps_size);
        memcpy(data + vps_size + sps_size, pps_data, pps_size);
        ret = ff_oh_dec_send_extradata(avctx, session, data, vps_size + sps_size + pps_size);
    } else {
        const int warn = is_nalff && avctx->codec_tag == MKTAG('h','v','c','1');
        av_log(avctx, warn ? AV_LOG_WARNING : AV_LOG_DEBUG,
               "Could not extract VPS/PPS/SPS from extradata\n");
        ret = 0;
    }

done:
    ff_hevc_ps_uninit(&ps);
    ff_hevc_reset_sei(&sei);
    av_freep(&vps_data);
    av_freep(&sps_data);
    av_freep(&pps_data);
    av_freep(&data);
    return ret;
}

static int oh_set_extradata(AVCodecContext *avctx, OHDecContext *session)
{
    return avctx->codec_id == AV_CODEC_ID_HEVC ? oh_hevc_set_extradata(avctx, session)
                                               : oh_h264_set_extradata(avctx, session);
}

// Also serves as the cleanup of a failed init, so it has to cope with a session that was never
// created or is already gone.
static av_cold int oh_video_decoder_close(AVCodecContext *avctx)
{
    OHVideoDecContext *s = avctx->priv_data;

    /* Frames still held keep the session alive. */
    ff_oh_dec_close(s->session);
    // Cleared because this reference has been given up; a second close then finds NULL and does
    // nothing.
    s->session = NULL;
    av_packet_unref(&s->buffered_pkt);
    return 0;
}

// Creates the format, the session and the running OS decoder, in that order, then queues the
// parameter sets ahead of the first packet. Each failure leaves through done with ret negative.
static av_cold int oh_video_decoder_init(AVCodecContext *avctx)
{
    OHVideoDecContext *s = avctx->priv_data;
    OH_AVFormat *format;
    const char *mime;
    int ret;

    mime = avctx->codec_id == AV_CODEC_ID_HEVC ? OH_AVCODEC_MIMETYPE_VIDEO_HEVC
                                               : OH_AVCODEC_MIMETYPE_VIDEO_AVC;

    format = OH_AVFormat_Create();
    if (!format) {
        av_log(avctx, AV_LOG_ERROR, "Failed to create oh format\n");
        ret = AVERROR_EXTERNAL;
        goto done;
    }
    OH_AVFormat_SetIntValue(format, OH_MD_KEY_WIDTH, avctx->coded_width);
    OH_AVFormat_SetIntValue(format, OH_MD_KEY_HEIGHT, avctx->coded_height);
    OH_AVFormat_SetIntValue(format, OH_MD_KEY_PIXEL_FORMAT, AV_PIXEL_FORMAT_NV12);

    s->session = av_mallocz(sizeof(*s->session));
    if (!s->session) {
        av_log(avctx, AV_LOG_ERROR, "Failed to allocate MediaCodecDecContext\n");
        ret = AVERROR(ENOMEM);
        goto done;
    }
    // Copied before the start because the session reads its own field when frames are released,
    // which can happen after this private context is gone.
    s->session->delay_flush = s->delay_flush;

    /* A failed start frees the session: nothing may reach it. */
    ret = ff_oh_dec_init(avctx, s->session, mime, format);
    if (ret < 0) {
        s->session = NULL;
        goto done;
    }

    ret = oh_set_extradata(avctx, s->session);
    if (ret < 0)
        goto done;

    av_log(avctx, AV_LOG_INFO, "OH video decoder started successfully: codec = %s, ret = %d\n",
           mime, ret);

done:
    /* The OS took the values at configure. */
    OH_AVFormat_Destroy(format);
    // The codec does not declare FF_CODEC_CAP_INIT_CLEANUP, so avcodec_open2() will not call close
    // after a failed init; it has to happen here.
    if (ret < 0)
        oh_video_decoder_close(avctx);
    return ret;
}

// Returns one frame, AVERROR(EAGAIN) when more input is needed, AVERROR_EOF at the end, or another
// error. Outputs are tried before input, since the OS may need its output buffers back before it
// can accept more data.
static int oh_video_decoder_receive_frame(AVCodecContext *avctx, AVFrame *frame)
{
    OHVideoDecContext *s = avctx->priv_data;
    int ret;

    // A flush put off because frames were still held is tried again on each call. While it is
    // still put off, no packet is fetched, as the session would refuse it.
    if (s->delay_flush && ff_oh_dec_is_flushing(s->session)) {
        if (!ff_oh_dec_flush(avctx, s->session))
            return AVERROR(EAGAIN);
    }

    ret = ff_oh_dec_receive(avctx, s->session, frame);
    // A frame, the end of stream and a real error all end the call; only "nothing ready yet" leads
    // on to feeding input.
    if (ret != AVERROR(EAGAIN))
        return ret;

    while (1) {
        if (s->buffered_pkt.size > 0) {
            ret = ff_oh_dec_send(avctx, s->session, &s->buffered_pkt, !s->buffered_sei_done);
            // Set even when the send returns AVERROR(EAGAIN): the SEI was stored before the wait
            // for an input buffer, and parsing it again on the retry would store it twice.
            s->buffered_sei_done = 1;
            if (ret == AVERROR(EAGAIN))
                /* No input buffer, or an output came first: the bytes stay. */
                return ff_oh_dec_receive(avctx, s->session, frame);
            if (ret < 0)
                return ret;
            // A send may stop part way. If 4096 of 10000 bytes were taken, 5904 remain and the
            // next pass of the loop goes on from there.
            s->buffered_pkt.size -= ret;
            s->buffered_pkt.data += ret;
            if (s->buffered_pkt.size <= 0)
                av_packet_unref(&s->buffered_pkt);
            else
                av_log(avctx, AV_LOG_WARNING,
                       "could not send entire packet in single input buffer (%d < %d)\n",
                       ret, s->buffered_pkt.size + ret);
            continue;
        }

        ret = ff_decode_get_packet(avctx, &s->buffered_pkt);
        s->buffered_sei_done = 0;
        if (ret == AVERROR(EAGAIN))
            return ff_oh_dec_receive(avctx, s->session, frame);
        // An empty packet tells the session that the stream ends. AVERROR(EAGAIN) is tolerated
        // because a later call meets the end of input again and repeats the signal, while outputs
        // are still collected in between.
        if (ret == AVERROR_EOF) {
            AVPacket null_pkt = { 0 };
            ret = ff_oh_dec_send(avctx, s->session, &null_pkt, 0);
            if (ret < 0 && ret != AVERROR(EAGAIN))
                return ret;
            return ff_oh_dec_receive(avctx, s->session, frame);
        }
        if (ret < 0)
            return ret;
    }
}

// Called on a seek. The half-sent packet belongs to the old position and is dropped even when the
// session has to put its own flush off.
static void oh_video_decoder_flush(AVCodecContext *avctx)
{
    OHVideoDecContext *s = avctx->priv_data;
    int ret;

    av_packet_unref(&s->buffered_pkt);
    // Only 1 means that the OS decoder was flushed and restarted. It then gets the parameter sets
    // again before any new packet; 0 (put off) and errors stop here.
    if (ff_oh_dec_flush(avctx, s->session) != 1)
        return;
    ret = oh_set_extradata(avctx, s->session);
    if (ret < 0)
        av_log(avctx, AV_LOG_ERROR, "%s_set_extradata error ret=%d\n",
               avctx->codec_id == AV_CODEC_ID_HEVC ? "hevc" : "h264", ret);
}

// The argument is the record that data[3] points to. It is freed together with the frame's buf[0],
// so the caller must still hold a reference to the frame.
int av_oh_video_decoder_render_output_buffer(void *output_buffer)
{
    return ff_oh_dec_render_output(output_buffer);
}

// Tells callers that the frames are AV_PIX_FMT_OH and that the window can be supplied through an
// "oh" hw_device_ctx. No hwaccel is named because the decoder itself does the whole job.
static const AVCodecHWConfigInternal *const oh_hw_configs[] = {
    &(const AVCodecHWConfigInternal) {
        .public = {
            .pix_fmt     = AV_PIX_FMT_OH,
            .methods     = AV_CODEC_HW_CONFIG_METHOD_AD_HOC |
                           AV_CODEC_HW_CONFIG_METHOD_HW_DEVICE_CTX,
            .device_type = AV_HWDEVICE_TYPE_OH,
        },
        .hwaccel = NULL,
    },
    NULL
};

#define OFFSET(x) offsetof(OHVideoDecContext, x)
#define VD AV_OPT_FLAG_VIDEO_PARAM | AV_OPT_FLAG_DECODING_PARAM
// With delay_flush off, a flush happens at once and frames still held lose their pictures; with it
// on, the flush waits until those frames are released.
static const AVOption oh_video_decoder_options[] = {
    { "delay_flush", "Delay flush until hw output buffers are returned to the decoder",
      OFFSET(delay_flush), AV_OPT_TYPE_BOOL, { .i64 = 0 }, 0, 1, VD },
    { NULL }
};

// Defines the option class and the FFCodec entry for one codec. Both codecs share the same
// callbacks, which tell them apart by codec_id.
#define DECLARE_OH_VIDEO_DECODER(short_name, full_name, codec_id, bsf)        \
static const AVClass short_name##_oh_dec_class = {                            \
    .class_name = #short_name "_oh",                                          \
    .item_name  = av_default_item_name,                                       \
    .option     = oh_video_decoder_options,                                   \
    .version    = LIBAVUTIL_VERSION_INT,                                      \
};                                                                            \
const FFCodec ff_##short_name##_oh_decoder = {                                \
    .p.name         = #short_name "_oh",                                      \
    CODEC_LONG_NAME(full_name " OpenHarmony video decoder"),                  \
    .p.type         = AVMEDIA_TYPE_VIDEO,                                     \
    .p.id           = codec_id,                                               \
    .p.priv_class   = &short_name##_oh_dec_class,                             \
    .priv_data_size = sizeof(OHVideoDecContext),                              \
    .init           = oh_video_decoder_init,                                  \
    FF_CODEC_RECEIVE_FRAME_CB(oh_video_decoder_receive_frame),                \
    .flush          = oh_video_decoder_flush,                                 \
    .close          = oh_video_decoder_close,                                 \
    .p.capabilities = AV_CODEC_CAP_DELAY | AV_CODEC_CAP_AVOID_PROBING |       \
                      AV_CODEC_CAP_HARDWARE,                                  \
    .caps_internal  = FF_CODEC_CAP_NOT_INIT_THREADSAFE,                       \
    .bsfs           = bsf,                                                    \
    .hw_configs     = oh_hw_configs,                                          \
    .p.wrapper_name = "oh",                                                   \
};

#if CONFIG_H264_OH_DECODER
// The bitstream filter turns length-prefixed NAL units into start-code form before packets reach
// the receive callback, so packet bytes can be copied to the OS as they are.
DECLARE_OH_VIDEO_DECODER(h264, "H.264", AV_CODEC_ID_H264, "h264_mp4toannexb")
#endif

#if CONFIG_HEVC_OH_DECODER
DECLARE_OH_VIDEO_DECODER(hevc, "H.265", AV_CODEC_ID_HEVC, "hevc_mp4toannexb")
#endif
