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

#ifndef AVCODEC_OH_VIDEO_DECODER_QUEUE_H
#define AVCODEC_OH_VIDEO_DECODER_QUEUE_H

#include <pthread.h>
#include <stdatomic.h>
#include <stdint.h>

#include <native_avcodec_videodecoder.h>

/* One OS buffer handed over by a decoder callback. */
typedef struct OHBufferInfo {
    uint32_t index;
    OH_AVBuffer *buffer;
} OHBufferInfo;

typedef struct OHBufferNode {
    OHBufferInfo info;
    struct OHBufferNode *prev;
    struct OHBufferNode *next;
} OHBufferNode;

/* First in, first out, guarded by its own mutex. */
typedef struct OHBufferList {
    OHBufferNode *head;
    OHBufferNode *tail;
    int count;
    atomic_int size;        ///< count, readable without the mutex
    pthread_mutex_t mutex;
    pthread_cond_t cond;
} OHBufferList;

typedef struct OHBufferQueue {
    OHBufferList input;
    OHBufferList output;
} OHBufferQueue;

OHBufferQueue *ff_oh_buffer_queue_alloc(void);
void ff_oh_buffer_queue_free(OHBufferQueue **queue);

/* Appends and wakes a waiter; returns 0 or AVERROR(ENOMEM). */
int ff_oh_buffer_list_push(OHBufferList *list, uint32_t index, OH_AVBuffer *buffer);

/* Puts a buffer back at the head, so that it is the next one popped. */
int ff_oh_buffer_list_push_front(OHBufferList *list, const OHBufferInfo *info);

/**
 * Takes the oldest buffer into info. While the list is empty it waits at
 * most timeout_ms (0: no limit, negative: not at all) and only as long as
 * stop (if given) answers 0; whoever changes what stop looks at wakes the
 * list. Returns 1 when a buffer was taken, 0 otherwise.
 */
int ff_oh_buffer_list_pop(OHBufferList *list, OHBufferInfo *info, int timeout_ms,
                          int (*stop)(void *opaque), void *opaque);

int ff_oh_buffer_list_count(OHBufferList *list);
void ff_oh_buffer_list_clear(OHBufferList *list);

/* Wakes every waiter of the list, so that it can look at its stop flag. */
void ff_oh_buffer_list_wake(OHBufferList *list);

#endif /* AVCODEC_OH_VIDEO_DECODER_QUEUE_H */
