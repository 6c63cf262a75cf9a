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

#include <errno.h>
#include <time.h>

#include "libavutil/error.h"
#include "libavutil/mem.h"

#include "oh_video_decoder_queue.h"

static int list_init(OHBufferList *list)
{
    pthread_condattr_t attr;
    int ret;

    list->head = list->tail = NULL;
    list->count = 0;
    atomic_init(&list->size, 0);
    if (pthread_mutex_init(&list->mutex, NULL))
        return AVERROR(ENOMEM);
    /* Waits are measured on the monotonic clock: a wall-clock step must not
     * stretch or cut them. */
    pthread_condattr_init(&attr);
    pthread_condattr_setclock(&attr, CLOCK_MONOTONIC);
    ret = pthread_cond_init(&list->cond, &attr);
    pthread_condattr_destroy(&attr);
    if (ret) {
        pthread_mutex_destroy(&list->mutex);
        return AVERROR(ENOMEM);
    }
    return 0;
}

static void list_uninit(OHBufferList *list)
{
    ff_oh_buffer_list_clear(list);
    pthread_cond_destroy(&list->cond);
    pthread_mutex_destroy(&list->mutex);
}

OHBufferQueue *ff_oh_buffer_queue_alloc(void)
{
    OHBufferQueue *queue = av_mallocz(sizeof(*queue));

    if (!queue)
        return NULL;
    if (list_init(&queue->input) < 0) {
        av_free(queue);
        return NULL;
    }
    if (list_init(&queue->output) < 0) {
        list_uninit(&queue->input);
        av_free(queue);
        return NULL;
    }
    return queue;
}

void ff_oh_buffer_queue_free(OHBufferQueue **queue)
{
    if (!*queue)
        return;
    list_uninit(&(*queue)->input);
    list_uninit(&(*queue)->output);
    av_freep(queue);
}

int ff_oh_buffer_list_push(OHBufferList *list, uint32_t index, OH_AVBuffer *buffer)
{
    OHBufferNode *node = av_mallocz(sizeof(*node));

    if (!node)
        return AVERROR(ENOMEM);
    node->info.index  = index;
    node->info.buffer = buffer;

    pthread_mutex_lock(&list->mutex);
    node->prev = list->tail;
    if (list->tail)
        list->tail->next = node;
    else
        list->head = node;
    list->tail = node;
    atomic_store(&list->size, ++list->count);
    pthread_cond_broadcast(&list->cond);
    pthread_mutex_unlock(&list->mutex);
    return 0;
}

int ff_oh_buffer_list_push_front(OHBufferList *list, const OHBufferInfo *info)
{
    OHBufferNode *node = av_mallocz(sizeof(*node));

    if (!node)
        return AVERROR(ENOMEM);
    node->info = *info;

    pthread_mutex_lock(&list->mutex);
    node->next = list->head;
    if (list->head)
        list->head->prev = node;
    else
        list->tail = node;
    list->head = node;
    atomic_store(&list->size, ++list->count);
    pthread_cond_broadcast(&list->cond);
    pthread_mutex_unlock(&list->mutex);
    return 0;
}

int ff_oh_buffer_list_pop(OHBufferList *list, OHBufferInfo *info, int timeout_ms,
                          int (*stop)(void *opaque), void *opaque)
{
    struct timespec deadline;
    OHBufferNode *node;

    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec  += timeout_ms / 1000;
    deadline.tv_nsec += (long)(timeout_ms % 1000) * 1000000;
    if (deadline.tv_nsec >= 1000000000) {
        deadline.tv_sec++;
        deadline.tv_nsec -= 1000000000;
    }

    pthread_mutex_lock(&list->mutex);
    while (!list->head && timeout_ms >= 0 && !(stop && stop(opaque))) {
        if (!timeout_ms) {
            pthread_cond_wait(&list->cond, &list->mutex);
        } else if (pthread_cond_timedwait(&list->cond, &list->mutex, &deadline) == ETIMEDOUT) {
            break;
        }
    }
    node = list->head;
    if (node) {
        list->head = node->next;
        if (list->head)
            list->head->prev = NULL;
        else
            list->tail = NULL;
        atomic_store(&list->size, --list->count);
    }
    pthread_mutex_unlock(&list->mutex);

    if (!node)
        return 0;
    *info = node->info;
    av_free(node);
    return 1;
}

int ff_oh_buffer_list_count(OHBufferList *list)
{
    return atomic_load(&list->size);
}

void ff_oh_buffer_list_clear(OHBufferList *list)
{
    OHBufferNode *node, *next;

    pthread_mutex_lock(&list->mutex);
    node = list->head;
    list->head = list->tail = NULL;
    list->count = 0;
    atomic_store(&list->size, 0);
    pthread_mutex_unlock(&list->mutex);

    for (; node; node = next) {
        next = node->next;
        av_free(node);
    }
}

void ff_oh_buffer_list_wake(OHBufferList *list)
{
    pthread_mutex_lock(&list->mutex);
    pthread_cond_broadcast(&list->cond);
    pthread_mutex_unlock(&list->mutex);
}
