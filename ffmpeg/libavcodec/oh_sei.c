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

#include "libavutil/frame.h"
#include "libavutil/intreadwrite.h"
#include "libavutil/mem.h"

#include "h264_parse.h"
#include "h2645_sei.h"
#include "hevc/hevc.h"
#include "hevc/parse.h"
#include "oh_sei.h"

/* A packet's SEI waits at most this long in packets for its frame; frames
 * the OS drops would otherwise pile up until the next flush. */
#define MAX_SEI_ENTRIES 64

OHSEIContext *ff_oh_sei_alloc(AVCodecContext *avctx)
{
    OHSEIContext *s = av_mallocz(sizeof(*s));
    int is_avc, nal_length_size;
    HEVCSEI unused_sei = { 0 };

    if (!s)
        return NULL;
    if (avctx->extradata && avctx->extradata_size > 0) {
        /* Only the sets are kept: the framing of the packets is learnt from
         * the packets, which reach us after the Annex B filter. */
        if (avctx->codec_id == AV_CODEC_ID_H264)
            ff_h264_decode_extradata(avctx->extradata, avctx->extradata_size,
                                     &s->h264.ps, &is_avc, &nal_length_size, 0, avctx);
        else if (avctx->codec_id == AV_CODEC_ID_HEVC)
            ff_hevc_decode_extradata(avctx->extradata, avctx->extradata_size,
                                     &s->hevc.ps, &unused_sei, &is_avc, &nal_length_size,
                                     0, 1, avctx);
        ff_hevc_reset_sei(&unused_sei);
    }
    return s;
}

void ff_oh_sei_flush(OHSEIContext *s)
{
    for (int i = 0; i < s->nb_entries; i++)
        av_frame_free(&s->entries[i].side_data);
    av_freep(&s->entries);
    s->nb_entries = 0;
}

void ff_oh_sei_free(OHSEIContext **ps)
{
    OHSEIContext *s = *ps;

    if (!s)
        return;
    ff_oh_sei_flush(s);
    ff_h264_sei_uninit(&s->h264.sei);
    ff_h264_ps_uninit(&s->h264.ps);
    ff_h2645_packet_uninit(&s->h264.pkt);
    ff_hevc_reset_sei(&s->hevc.sei);
    ff_hevc_ps_uninit(&s->hevc.ps);
    ff_h2645_packet_uninit(&s->hevc.pkt);
    av_freep(ps);
}

static int oh_is_avcc_extradata(const uint8_t *p, int size)
{
    int cnt, nalsize;
    const uint8_t *end = p + size;

    if (size <= 8 || p[0] != 1 || p[2] != 0 || p[4] <= 251)
        return 0;
    cnt = p[5] & 0x1f;
    if (!cnt)
        return 0;
    p += 6;
    for (int i = 0; i < cnt; i++) {
        if (end - p < 3)
            return 0;
        nalsize = AV_RB16(p) + 2;
        if (nalsize > end - p || (p[2] & 0x9f) != 7)
            return 0;
        p += nalsize;
    }
    if (p >= end)
        return 0;
    cnt = *(p++);
    if (!cnt)
        return 0;
    for (int i = 0; i < cnt; i++) {
        if (end - p < 3)
            return 0;
        nalsize = AV_RB16(p) + 2;
        if (nalsize > end - p || (p[2] & 0x9f) != 8)
            return 0;
        p += nalsize;
    }
    return 1;
}

/* With no SPS at hand the export gets a zeroed VUI and 8-bit depths. */
static const H2645VUI no_vui;

static const SPS *h264_first_sps(const H264ParamSets *ps)
{
    for (int i = 0; i < MAX_SPS_COUNT; i++)
        if (ps->sps_list[i])
            return ps->sps_list[i];
    return NULL;
}

static const HEVCSPS *hevc_first_sps(const HEVCParamSets *ps)
{
    for (int i = 0; i < HEVC_MAX_SPS_COUNT; i++)
        if (ps->sps_list[i])
            return ps->sps_list[i];
    return NULL;
}

static int keep_entry(OHSEIContext *s, AVCodecContext *avctx, int64_t pts)
{
    AVFrame *holder = av_frame_alloc();
    OHSEIEntry *entries;
    int ret;

    if (!holder)
        return AVERROR(ENOMEM);
    holder->width  = avctx->width;
    holder->height = avctx->height;

    if (s->is_hevc) {
        const HEVCSPS *sps = hevc_first_sps(&s->hevc.ps);
        ret = ff_h2645_sei_to_frame(holder, &s->hevc.sei.common, AV_CODEC_ID_HEVC, avctx,
                                    sps ? &sps->vui.common : &no_vui,
                                    sps ? sps->bit_depth : 8,
                                    sps ? sps->bit_depth_chroma : 8, (int)pts);
    } else {
        const SPS *sps = h264_first_sps(&s->h264.ps);
        ret = ff_h2645_sei_to_frame(holder, &s->h264.sei.common, AV_CODEC_ID_H264, avctx,
                                    sps ? &sps->vui : &no_vui,
                                    sps ? sps->bit_depth_luma : 8,
                                    sps ? sps->bit_depth_chroma : 8, (int)pts);
    }
    if (ret < 0) {
        av_frame_free(&holder);
        return ret;
    }

    if (s->nb_entries == MAX_SEI_ENTRIES) {
        av_frame_free(&s->entries[0].side_data);
        memmove(s->entries, s->entries + 1, (s->nb_entries - 1) * sizeof(*s->entries));
        s->nb_entries--;
    }
    entries = av_realloc_array(s->entries, s->nb_entries + 1, sizeof(*entries));
    if (!entries) {
        av_frame_free(&holder);
        return AVERROR(ENOMEM);
    }
    s->entries = entries;
    s->entries[s->nb_entries].pts       = pts;
    s->entries[s->nb_entries].side_data = holder;
    s->nb_entries++;
    return 0;
}

int ff_oh_sei_parse_h264(OHSEIContext *s, AVCodecContext *avctx,
                         const AVPacket *pkt, int64_t pts)
{
    const uint8_t *extradata;
    size_t extradata_size;
    int ret;

    s->is_hevc = 0;
    if (!pkt->size)
        return 0;

    extradata = av_packet_get_side_data(pkt, AV_PKT_DATA_NEW_EXTRADATA, &extradata_size);
    if (extradata && extradata_size > 0) {
        ret = ff_h264_decode_extradata(extradata, extradata_size, &s->h264.ps,
                                       &s->h264.is_avc, &s->h264.nal_length_size, 0, avctx);
        if (ret < 0)
            return ret;
    }

    if (s->h264.is_avc && oh_is_avcc_extradata(pkt->data, pkt->size))
        return ff_h264_decode_extradata(pkt->data, pkt->size, &s->h264.ps,
                                        &s->h264.is_avc, &s->h264.nal_length_size, 0, avctx);

    if (s->h264.nal_length_size == 4) {
        if (pkt->size >= 9 && AV_RB32(pkt->data) == 1 && AV_RB32(pkt->data + 5) > pkt->size) {
            s->h264.is_avc = 0;
        } else if (pkt->size >= 4) {
            uint32_t len = AV_RB32(pkt->data);
            if (len > 1 && len <= pkt->size)
                s->h264.is_avc = 1;
        }
    }
    if (s->h264.is_avc && oh_is_avcc_extradata(pkt->data, pkt->size))
        return ff_h264_decode_extradata(pkt->data, pkt->size, &s->h264.ps,
                                        &s->h264.is_avc, &s->h264.nal_length_size, 0, avctx);

    ret = ff_h2645_packet_split(&s->h264.pkt, pkt->data, pkt->size, avctx,
                                s->h264.nal_length_size, AV_CODEC_ID_H264,
                                s->h264.is_avc ? H2645_FLAG_IS_NALFF : 0);
    if (ret < 0) {
        av_log(avctx, AV_LOG_ERROR, "Error splitting the input into NAL units.\n");
        return ret;
    }

    /* Once per packet, as the software decoder does per picture: several SEI
     * units of one access unit all reach its frame. */
    ff_h264_sei_uninit(&s->h264.sei);
    for (int i = 0; i < s->h264.pkt.nb_nals; i++) {
        H2645NAL *nal = &s->h264.pkt.nals[i];
        if (nal->type == H264_NAL_SEI)
            ff_h264_sei_decode(&s->h264.sei, &nal->gb, &s->h264.ps, avctx);
    }
    return keep_entry(s, avctx, pts);
}

int ff_oh_sei_parse_hevc(OHSEIContext *s, AVCodecContext *avctx,
                         const AVPacket *pkt, int64_t pts)
{
    const uint8_t *extradata;
    size_t extradata_size;
    int ret;

    s->is_hevc = 1;
    if (!pkt->size)
        return 0;

    extradata = av_packet_get_side_data(pkt, AV_PKT_DATA_NEW_EXTRADATA, &extradata_size);
    if (extradata && extradata_size > 0) {
        ret = ff_hevc_decode_extradata(extradata, extradata_size, &s->hevc.ps, &s->hevc.sei,
                                       &s->hevc.is_nalff, &s->hevc.nal_length_size,
                                       0, 1, avctx);
        if (ret < 0)
            return ret;
    }

    ret = ff_h2645_packet_split(&s->hevc.pkt, pkt->data, pkt->size, avctx,
                                s->hevc.nal_length_size, AV_CODEC_ID_HEVC,
                                s->hevc.is_nalff ? H2645_FLAG_IS_NALFF : 0);
    if (ret < 0) {
        av_log(avctx, AV_LOG_ERROR, "Error splitting the input into NAL units.\n");
        return ret;
    }

    ff_hevc_reset_sei(&s->hevc.sei);
    for (int i = 0; i < s->hevc.pkt.nb_nals; i++) {
        H2645NAL *nal = &s->hevc.pkt.nals[i];
        if ((nal->type == HEVC_NAL_SEI_PREFIX || nal->type == HEVC_NAL_SEI_SUFFIX) &&
            nal->nuh_layer_id == 0 && avctx->skip_frame < AVDISCARD_NONREF)
            ff_hevc_decode_nal_sei(&nal->gb, avctx, &s->hevc.sei, &s->hevc.ps, nal->type);
    }
    return keep_entry(s, avctx, pts);
}

int ff_oh_sei_to_frame(OHSEIContext *s, AVFrame *frame, int64_t pts)
{
    AVFrame *holder;
    int found = -1;

    for (int i = 0; i < s->nb_entries; i++) {
        if (s->entries[i].pts == AV_NOPTS_VALUE || s->entries[i].pts == pts) {
            found = i;
            break;
        }
    }
    if (found < 0)
        return 0;

    holder = s->entries[found].side_data;
    memmove(s->entries + found, s->entries + found + 1,
            (s->nb_entries - found - 1) * sizeof(*s->entries));
    s->nb_entries--;

    for (int i = 0; i < holder->nb_side_data; i++) {
        const AVFrameSideData *src = holder->side_data[i];
        AVBufferRef *buf = av_buffer_ref(src->buf);
        AVFrameSideData *dst;

        if (!buf)
            break;
        dst = av_frame_new_side_data_from_buf(frame, src->type, buf);
        if (!dst) {
            av_buffer_unref(&buf);
            break;
        }
        av_dict_copy(&dst->metadata, src->metadata, 0);
    }
    av_frame_free(&holder);
    return 0;
}
